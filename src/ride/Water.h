#pragma once
// A map's sea or lake, on its water surface's node: a vehicle in the water is slowed by drag and
// throws spray; one in water deeper than `deep` is lost to it, a crash the crash panel names.
#include <cstddef>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "ride/EffectNoise.h"

namespace dl {

class Node;

class Water : public Behaviour {
public:
    float height = 0;  // the surface
    // Metres of water over the ground under a vehicle that drown it.
    float deep = 0.75f;
    // The drag's pull per metre of depth, on the speed squared; half a metre and more drags fully.
    float drag = 0.05f;
    static constexpr const char* kCause = "In the water";

    void start() override;
    void physicsStep() override;
    void frameTick() override;

    // How deep the water is under a point of the ground; 0 or less on dry land.
    float depthAt(const Vec3& ground) const { return height - ground.y; }
    // Droplets in flight.
    int sprayInFlight() const;

private:
    struct Drop {
        Node* node = nullptr;
        Vec3 position{0, 0, 0}, velocity{0, 0, 0};
        float life = 0, size = 0;
    };
    void throwSpray(const Vec3& at, const Vec3& velocity, float speed);
    float noise() { return noise_.next(); }

    std::vector<Drop> drops_;
    std::size_t nextDrop_ = 0;
    float sprayDue_ = 0;
    EffectNoise noise_{7};
};

}  // namespace dl
