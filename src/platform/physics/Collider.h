#pragma once
// Box and sphere colliders. A collider belongs to the nearest RigidBody on its node or an ancestor;
// without one it is static. The node's layer is the collider's layer. Sizes follow the node's
// scale (a sphere takes the largest axis). Enabling or disabling a collider takes effect at once,
// for contacts and queries alike; a changed centre, size or radius from the next step. Trigger
// colliders take part in queries only (PhysicsWorld::queriesHitTriggers), never in contacts.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/physics/PhysicsTypes.h"

namespace dl {

class RigidBody;

class Collider : public Behaviour {
public:
    ~Collider() override;
    // Local-space centre; takes effect from the next physics step.
    Vec3 center{0, 0, 0};
    PhysicsMaterialPtr material;  // null: the default material
    bool isTrigger = false;

    RigidBody* attachedRigidBody() const;
    void onEnable() override;   // takes part in collisions at once
    void onDisable() override;  // leaves them at once

    struct Impl;
    Impl* impl() const { return impl_.get(); }

protected:
    Collider();
    std::unique_ptr<Impl> impl_;
    friend class PhysicsWorld;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
};

}  // namespace dl
