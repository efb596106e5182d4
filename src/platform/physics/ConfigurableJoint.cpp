/*
 * Adds a joint to its world's physics when enabled and removes it when disabled or destroyed.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/physics/JointConstraint.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

ConfigurableJoint::ConfigurableJoint() : impl_(std::make_unique<Impl>(*this)) {}

ConfigurableJoint::~ConfigurableJoint() {
    if (impl_->physics) impl_->physics->removeJoint(*this);
}

void ConfigurableJoint::onEnable() {
    // A joint that already has its physics is left alone, so enabling it again adds nothing.
    if (impl_->physics || !hasWorld()) return;
    if (PhysicsWorld* p = PhysicsWorld::of(world())) p->impl().addJoint(*this);
}

void ConfigurableJoint::onDisable() {
    if (impl_->physics) impl_->physics->removeJoint(*this);
}

}  // namespace dl
