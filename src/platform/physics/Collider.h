#pragma once
// Box and sphere colliders. A collider belongs to the nearest RigidBody on its node or an ancestor;
// without one it is static. The node's layer is the collider's layer. Sizes follow the node's
// scale (a sphere takes the largest axis). Enabling or disabling a collider takes effect at once,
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

// Static ground given as data. Its data is read when it joins the simulation and again after
// changed(), from the next step or query.
class TerrainCollider : public Collider {
public:
    void changed();
    std::uint32_t revision() const { return revision_; }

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
    int columns = 0, rows = 0;
    Vec2 spacing{1, 1};
    std::vector<float> heights;
};

// Triangles in the node's space, three indices a triangle, hit from either side. An index past
// the vertices makes the whole mesh collide with nothing.
class MeshCollider : public TerrainCollider {
public:
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace dl
