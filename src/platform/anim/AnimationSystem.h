#pragma once
// Evaluates the rigs and constraints of a World after every late frame tick (frame stage 5).
#include "platform/engine/World.h"

namespace dl {

class AnimationSystem : public WorldSystem {
public:
    // Creates the animation system of `world`, owned by it; installing twice returns the first.
    static AnimationSystem& install(World& world);
    // Null until installed.
    static AnimationSystem* of(World& world) { return world.service<AnimationSystem>(); }

    void afterLateTick(World& world) override { evaluate(world); }
    // Rigs back to rest, then every active and enabled constraint in hierarchy order.
    static void evaluate(World& world);
};

}  // namespace dl
