/*
 * Keeps a collider's place in the physics world in step with its life: enabling adds it, disabling
 * or destroying removes it, and a set impl_->physics marks it as taking part.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Node.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

Collider::Collider(ColliderShape shape) : impl_(std::make_unique<Impl>(*this)), shape_(shape) {}

Collider::~Collider() {
    if (impl_->physics) impl_->physics->removeCollider(*this);
}

// While ownersDirty is set the stored owner may be out of date, so the hierarchy is searched
// instead.
RigidBody* Collider::attachedRigidBody() const {
    if (impl_->physics) return impl_->physics->ownersDirty ? getComponentInParent<RigidBody>() : impl_->owner;
    return getComponentInParent<RigidBody>();
}

void Collider::onEnable() {
    if (impl_->physics || !hasWorld()) return;
    if (PhysicsWorld* p = PhysicsWorld::of(world())) p->impl().addCollider(*this);
}

void Collider::onDisable() {
    if (impl_->physics) impl_->physics->removeCollider(*this);
}

void TerrainCollider::changed() {
    ++revision_;
    impl_->built = false;
    if (impl_->physics) impl_->physics->queriesStale = true;
}

}  // namespace dl
