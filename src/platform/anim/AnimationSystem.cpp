/*
 * Runs the procedural pose pass: rigs return to their rest pose before constraints run, because
 * constraints blend from the current pose and would otherwise build on the last frame's result.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Constraints.h"

namespace dl {

AnimationSystem& AnimationSystem::install(World& world) {
    if (auto* existing = of(world)) return *existing;
    auto* sys = world.ownService(std::make_unique<AnimationSystem>());
    world.addSystem(sys);
    return *sys;
}

void AnimationSystem::evaluate(World& world) {
    for (Rig* rig : world.objectsOfType<Rig>())
        if (rig->isActiveAndEnabled()) rig->restorePose();
    for (RigConstraint* c : world.objectsOfType<RigConstraint>())
        if (c->isActiveAndEnabled()) c->evaluate();
}

}  // namespace dl
