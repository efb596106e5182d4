#pragma once
// Colliders: boxes and spheres, and terrain (heightfields and triangle meshes). A collider
// belongs to the nearest RigidBody on its node or an ancestor; without one it is static. The
// node's layer is the collider's layer. Sizes follow the node's scale (a sphere takes the largest
// axis). Enabling or disabling a collider takes effect at once,
// for contacts and queries alike; a changed centre, size or radius from the next step. Trigger
// colliders take part in queries only (PhysicsWorld::queriesHitTriggers), never in contacts.
// Terrain colliders (heightfields and triangle meshes) are always static, even under a body.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/physics/PhysicsTypes.h"

namespace dl {

class RigidBody;

// Which collider class it is, so the physics reads the right fields without asking the type system.
enum class ColliderShape : unsigned char { Box, Sphere, Heightfield, Mesh };

class Collider : public Behaviour {
public:
    ~Collider() override;
    ColliderShape shape() const { return shape_; }  // fixed by its class

    // Local-space centre; takes effect from the next physics step.
    Vec3 center{0, 0, 0};
    PhysicsMaterialPtr material;  // null: the default material
    bool isTrigger = false;

    // The body it moves with, the nearest RigidBody on its node or an ancestor; null when static.
    RigidBody* attachedRigidBody() const;
    void onEnable() override;                                            // takes part in collisions at once
    void onDisable() override;                                           // leaves them at once
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }  // the copy is still met

    struct Impl;
    // The physics world's side of it; private to platform/physics.
    Impl* impl() const { return impl_.get(); }

protected:
    explicit Collider(ColliderShape shape);
    std::unique_ptr<Impl> impl_;
    friend class PhysicsWorld;

private:
    const ColliderShape shape_;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;
};

// Static ground given as data. Its data is read when it joins the simulation and again after
// changed(), from the next step or query.
class TerrainCollider : public Collider {
public:
    // Has the data read again: call it after editing the heights, vertices or indices in place.
    void changed();
    // How many times changed() was called; the physics rebuilds when it differs from what it built.
    std::uint32_t revision() const { return revision_; }

protected:
    using Collider::Collider;

private:
    std::uint32_t revision_ = 0;
};

// A grid of heights in the node's space, centred on the node: `columns` samples along x,
// `rows` along z, `spacing` metres apart, heights[row * columns + column]. Each cell is two
// triangles split along its diagonal from (column + 1, row) to (column, row + 1). The ground is
// solid below its surface: rays from underneath pass through. Grids without at least 2 × 2
// samples, or with a count of heights that does not match, collide with nothing.
class HeightfieldCollider : public TerrainCollider {
public:
    HeightfieldCollider() : TerrainCollider(ColliderShape::Heightfield) {}
    int columns = 0, rows = 0;
    Vec2 spacing{1, 1};
    std::vector<float> heights;
};

// Triangles in the node's space, three indices a triangle, hit from either side. An index past
// the vertices makes the whole mesh collide with nothing.
class MeshCollider : public TerrainCollider {
public:
    MeshCollider() : TerrainCollider(ColliderShape::Mesh) {}
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace dl
