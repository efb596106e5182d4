#pragma once
// The physics of one World: a WorldSystem stepping the simulation after the behaviours' physics
// steps, and the service behind queries. Install once per World; each scene load starts a fresh
// simulation so runs are deterministic.
//
// Contacts: a contact begins, once per pair of colliders, in the first substep where they touch
// or would meet within it; it lasts while Bullet keeps contact points for them (about 2 cm). It
// is delivered after the step, in the order found, to both sides; relativeVelocity is the other
// collider's point velocity seen from ours, measured before the solver, and normal points from
// the other collider towards ours. Pairs of static or kinematic colliders report nothing.
// Friction per contact point and substep: static friction below 5 cm/s of slip, dynamic above,
// combined by the stronger of the two materials' rules; two friction directions.
// Queries are exact for boxes, spheres and terrain (heightfields and triangle meshes), against the
// poses of the last step; "unlimited" rays reach 10 km. A sphere meets terrain at one contact, at
// the surface's point nearest its centre, as it meets a box.
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/PhysicsTypes.h"

namespace dl {

class Collider;
class RigidBody;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
};

class PhysicsWorld : public WorldSystem {
public:
    // Creates the physics of `world`, owned by it, and registers it as a system and a service.
    static PhysicsWorld& install(World& world);
    // The physics installed in the world, or null.
    static PhysicsWorld* of(World& world) { return world.service<PhysicsWorld>(); }

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vec3 gravity{0, -9.81f, 0};
    // Simulation substeps per game physics step (0.02 s game step, 4 × 0.005 s inside).
    int substeps = 4;
    // Smoothed display: between physics steps, simulated bodies' nodes show their pose blended
    // between the last two steps (one step behind, so 50 steps a second look smooth at any frame
    // rate); each frame starts by putting them back where the simulation left them, so physics
    // steps always see the true pose. A node a behaviour moved meanwhile keeps that move. Off by
    // default: headless runs and tests read the simulated poses as they are.
    bool smoothing = false;
    // Whether ray casts and overlap tests see trigger colliders.
    bool queriesHitTriggers = true;

    // First hit along the ray within maxDistance (direction of any length, not zero); rays starting
    // inside a collider miss it. False when nothing is hit; `hit` is then left as it was.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 int layerMask = kDefaultRaycastLayers) const;
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                 int layerMask = kDefaultRaycastLayers) const;
    // Colliders that touch or lie inside the sphere, in the order they joined the simulation.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers) const;
    // Whether any collider touches or lies inside the sphere.
    bool checkSphere(const Vec3& center, float radius, int layerMask = kAllLayers) const;

    // Puts smoothed nodes back where the simulation left them.
    void input(World& world) override;
    // One game step of `substeps` substeps; then the poses go to the nodes and contacts are delivered.
    void physicsStep(World& world, float dt) override;
    // Shows the smoothed poses, when smoothing is on.
    void afterPhysicsSteps(World& world) override;
    // Moves what survives a scene load (kept roots) into a fresh simulation.
    void sceneUnloaded(World& world) override;

    struct Impl;
    // The Bullet side; private to platform/physics.
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace dl
