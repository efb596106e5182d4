#pragma once
// What the physics components keep on the Bullet side. Private to platform/physics.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/JointConstraint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereBoxAlgorithm.h"
#include "platform/physics/SphereTerrainAlgorithm.h"

namespace dl {

class DynamicsWorld;

// What a Bullet collision object stands for (its user index); the user pointer is the component.
enum ObjectKind : int { kStaticColliderObject = 1, kBodyObject = 2, kTriggerObject = 3 };

struct RigidBody::Impl {
    explicit Impl(RigidBody& b) : self(b) {}
    RigidBody& self;
    PhysicsWorld::Impl* physics = nullptr;  // registered with, while active and enabled
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;  // the compound, or the collider's own sphere for a lone wheel
    std::vector<Collider*> colliders;   // solid and trigger colliders it carries, by serial
    bool shapeDirty = true;
    Vec3 comBody{0, 0, 0};               // centre of mass from the node origin, body axes, scaled
    Vec3 unitInertia{0.1f, 0.1f, 0.1f};  // principal moments per kilogram, about the colliders' centre
    std::uint64_t stamp = 0;             // node hierarchy stamp when body and node last agreed
    Vec3 force{0, 0, 0};                 // world, acting over the coming step
    Vec3 torque{0, 0, 0};
    btTransform kinematicFrom, kinematicTo;
    // Kept while not simulated, applied on registration.
    Vec3 velocity{0, 0, 0};
    Vec3 angularVelocity{0, 0, 0};
    // Node poses at the end of the last two steps, for the smoothed display.
    Vec3 prevPos{0, 0, 0}, currPos{0, 0, 0};
    Quat prevRot{1, 0, 0, 0}, currRot{1, 0, 0, 0};
    bool havePose = false;
    // A move of the centre of mass its contact points still wait for (body axes), see
    // PhysicsWorld::Impl::shiftContactPoints.
    btVector3 pointShift{0, 0, 0};
    bool pointShiftPending = false;
    bool shown = false;            // the node shows a blended pose now
    std::uint64_t shownStamp = 0;  // its hierarchy stamp right after that

    bool dynamic() const { return body && !self.isKinematic(); }  // simulated, not moved by its node
};

// Each component within eps; the same rotation (q or -q) to float precision.
inline bool near(const Vec3& a, const Vec3& b, float eps = 1e-6f) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)));
}
inline bool near(const Quat& a, const Quat& b) { return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-7f; }

inline bool isTerrain(ColliderShape k) { return k == ColliderShape::Heightfield || k == ColliderShape::Mesh; }

struct Collider::Impl {
    explicit Impl(Collider& c) : self(c) {}
    Collider& self;
    PhysicsWorld::Impl* physics = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static or trigger collision object
    RigidBody* owner = nullptr;                 // the body it is a part of
    int childIndex = -1;                        // in the owner's compound
    // Geometry as last built: scaled dimensions, pose in the owner's body frame (from the node
    // origin) or in the world when static.
    Vec3 dims{0, 0, 0};
    Vec3 localPos{0, 0, 0};
    Quat localRot{1, 0, 0, 0};
    std::uint64_t stamp = 0;                    // node hierarchy stamp of a static collider's last placement
    Vec3 rawCenter{0, 0, 0}, rawSize{0, 0, 0};  // the fields it was built from
    bool built = false;
    // Terrain: Bullet reads the samples or triangles in place, so they are kept here as built.
    std::vector<float> heightData;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::uint32_t revision = ~0u;
    float heightMid = 0;  // a heightfield shape is centred between its lowest and highest sample

    bool solid() const { return !self.isTrigger; }  // takes part in contacts
};

struct ConfigurableJoint::Impl {
    explicit Impl(ConfigurableJoint& j) : self(j) {}
    ConfigurableJoint& self;
    PhysicsWorld::Impl* physics = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<JointConstraint> constraint;
    Ref<RigidBody> own, connected;
    RigidBody* connectedRaw = nullptr;  // the field's value when built
    bool withWorld = false;
    // Frame captured when built: basis in each body's axes, anchors in each node's local space.
    btMatrix3x3 ownBasis, connectedBasis;
    Vec3 anchor{0, 0, 0}, connectedAnchor{0, 0, 0};
    unsigned axisWrites = 0;
    Vec3 builtAxis{0, 0, 0}, builtSecondary{0, 0, 0};
    bool builtWorldSpace = false, builtAuto = true, builtCollision = false;
    bool warned = false;
};

// Contact bookkeeping per pair of colliders, keyed by their serials.
struct PairState {
    bool touching = false;
    int seen = -1;  // substep counter when last present
};

struct ContactEvent {
    Ref<Collider> a, b;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};            // from b towards a
    Vec3 relativeVelocity{0, 0, 0};  // of b's point seen from a's
};

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& p, World& w) : self(p), world(w) {}
    PhysicsWorld& self;
    World& world;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    SphereBoxAlgorithm::CreateFunc sphereBox{false}, boxSphere{true};
    SphereTerrainAlgorithm::CreateFunc sphereTerrain{false}, terrainSphere{true};
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<JointSolver> solver;
    std::unique_ptr<DynamicsWorld> dynamics;

    std::vector<RigidBody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<ConfigurableJoint*> joints;
    std::vector<RigidBody*> writeOrder;
    std::vector<RigidBody*> smoothed;  // the smoothed display's working list, kept for its room
    std::vector<RigidBody*> shifted;   // bodies whose contact points wait for a centre-of-mass move
    std::uint64_t nextSerial = 1;
    bool ownersDirty = false;
    // Something a query needs brought up to date (a part added, removed or reshaped); without
    // it, the flush before each ray cast is skipped, so many vehicles' rays cost no pass over
    // every collider.
    bool queriesStale = true;
    bool aabbsStale = false;
    Vec3 appliedGravity{0, 0, 0};
    float substepLength = 0.005f;

    // Sorted by key; a flat list keeps its room, so new pairs allocate nothing once it has grown.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<std::pair<PairKey, PairState>> pairs;
    std::vector<ContactEvent> events, delivering;
    std::vector<Ref<Behaviour>> contactTargets;
    int substepCounter = 0;

    // Bullet's world and what it runs on; made again for each scene.
    void createWorld();
    void destroyWorld();

    // From the components' enable, disable and destroy: a part joins or leaves at once.
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addJoint(ConfigurableJoint& j);
    void removeJoint(ConfigurableJoint& j);

    // Brings Bullet up to date with the components: owners, shapes, static placements. Queries
    // only need new and removed parts; the step also looks for moved and resized ones.
    void flush(bool geometry = true);
    // Finds each collider's body again after parts joined or left; both bodies' shapes are rebuilt.
    void resolveOwners();
    // A body's compound, its mass spread and its centre of mass, from its solid colliders.
    void refreshBodyShape(RigidBody& b);
    // Places a collider of no body (or a trigger on one), rebuilding its shape when its size or
    // data changed; `force` places it even when nothing seems to have changed.
    void placeStatic(Collider& c, bool force);
    // Puts a static collider's object into the world, asleep, with resting bounds.
    void attachStatic(Collider& c);
    void detachStatic(Collider& c);  // out of the world, and the object dropped
    // Resting bounds: the shape's box grown by the contact and broadphase margins.
    void boundStatic(btCollisionObject& o);
    // Mass, inertia, freeze factors, the kinematic flag and gravity, from the component's fields.
    void updateBodyFlags(RigidBody& b);
    // Moves the centre of mass (from the node origin, body axes, scaled) without moving the node.
    void applyCenterOfMass(RigidBody& b, const Vec3& comBody);
    // Moves the body's origin by d in its own axes, not the node; its velocity follows the new point.
    void shiftOrigin(RigidBody& b, const btVector3& d);
    // Applies the centre-of-mass moves that wait to every contact point, in one pass.
    void shiftContactPoints();
    void dropContacts(btCollisionObject& o);  // forgets the object's pairs, so they are found again

    // Bodies whose node a behaviour moved go there; kinematic ones glide there over the substeps.
    void syncFromNodes();
    // The simulated poses to the nodes, parents first; triggers carried by bodies follow.
    void writeToNodes();
    void sortWriteOrder();  // bodies by depth in the tree, sorted again when their count changes
    // Smoothed display: nodes still agreeing with their bodies show `blend` of the way from the
    // last step's pose to this one's.
    void showBlended(float blend);
    // Puts the nodes showBlended moved, and nothing moved since, back at their simulated pose.
    void restoreSimulated();
    // Builds, rebuilds, re-anchors or releases each joint as its fields and bodies say, then
    // configures it for the step.
    void updateJoints();
    // Captures the rest pose and makes the constraint; a null `connected` joins the world.
    void buildJoint(ConfigurableJoint& j, RigidBody& own, RigidBody* connected);
    void releaseJoint(ConfigurableJoint& j);  // its constraint out of the world; built again when it can be
    // The joint's fields into its constraint's frames and settings.
    void configureJoint(ConfigurableJoint& j);
    // After a substep: bodies pulled back within their joints' projection distance and angle.
    void projectJoints();
    // One game step of `dt` seconds: flush, sync, joints, the substeps, then poses and contacts out.
    void step(float dt);
    // Each substep before the solver: friction and bounce per contact point, contacts that begin.
    void beforeSolve();
    // onContact on both sides of each contact that began during the step, in the order found.
    void deliverContacts();
    // The bookkeeping of a pair of colliders by their serials, lower first; made when new.
    PairState& pairState(std::uint64_t low, std::uint64_t high);
    void forgetPartedPairs();  // the pairs not seen in this substep

    // The collider behind a Bullet object (a compound's child by index); null when none.
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    // Its world pose: its body's with its offset, or its own object's.
    btTransform colliderWorld(const Collider& c) const;
    static int depthOf(const Node& n);  // how many ancestors the node has
};

// Hands each simulation island to the solver with its joints, in batches, as Bullet's own island
// pass does, with the same islands, order and batches. Bullet's pass looks for an island's joints
// by scanning every joint of the world, islands × joints in all: each vehicle is an island of its
// own, so 48 vehicles paid 48 times as much per vehicle as one. Here one pass per substep tells
// where each island's joints start.
class IslandSolver : public btSimulationIslandManager::IslandCallback {
public:
    // Before a substep's islands: the solver, and where each island's joints start in `sorted`
    // (the world's joints sorted by island; `islandIds` bounds the ids).
    void setup(btContactSolverInfo& info, btConstraintSolver& solver, btDispatcher& dispatcher,
               btTypedConstraint** sorted, int count, int islandIds);
    // Bullet's call per island: solved at once, or held back to go with others when small.
    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override;
    void solveBatch();  // solves what was held back; once more after the last island

private:
    btContactSolverInfo* info_ = nullptr;
    btConstraintSolver* solver_ = nullptr;
    btDispatcher* dispatcher_ = nullptr;
    btTypedConstraint** sorted_ = nullptr;
    int count_ = 0;
    std::vector<int> first_, joints_;  // per island id: its first joint in sorted_, and how many
    btAlignedObjectArray<btCollisionObject*> bodies_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
};

// Our Bullet world: steps one substep at a time and lets us see contacts before they are solved.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                  PhysicsWorld::Impl& owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}

    // One substep of h seconds: gravity, collisions, the solver, integration; forces cleared after.
    void singleStep(btScalar h) {
        applyGravity();
        internalSingleStepSimulation(h);
        clearForces();
    }

protected:
    void solveConstraints(btContactSolverInfo& info) override;

private:
    PhysicsWorld::Impl& owner_;
    IslandSolver islands_;
};

}  // namespace dl
