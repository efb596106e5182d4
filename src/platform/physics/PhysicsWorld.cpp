#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/BlockPool.h"
#include "platform/engine/Node.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

namespace {
// Bullet clamps a body's turn per substep to a quarter turn (ANGULAR_MOTION_THRESHOLD).
constexpr btScalar kMaxTurnPerSubstep = SIMD_HALF_PI * 0.5f * 0.98f;

// Bullet makes and frees collision algorithms and their arrays whenever a contact begins and
// ends; from the recycling pool, steady rides take nothing from the heap for them. Set while the
// program starts, before anything of Bullet's is made.
void* bulletAllocate(std::size_t size) { return blockPool::allocate(size); }
void bulletRelease(void* block) { blockPool::release(block); }
[[maybe_unused]] const bool kBulletUsesThePool = [] {
    btAlignedAllocSetCustom(bulletAllocate, bulletRelease);
    return true;
}();
}  // namespace

// ---------------------------------------------------------------- the world

PhysicsWorld& PhysicsWorld::install(World& world) {
    if (PhysicsWorld* existing = of(world)) return *existing;
    auto* p = world.ownService(std::make_unique<PhysicsWorld>(world));
    world.addSystem(p);
    return *p;
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(*this, world)) { impl_->createWorld(); }

PhysicsWorld::~PhysicsWorld() {
    Impl& m = *impl_;
    while (!m.joints.empty()) m.removeJoint(*m.joints.back());
    while (!m.bodies.empty()) m.removeBody(*m.bodies.back());
    while (!m.colliders.empty()) m.removeCollider(*m.colliders.back());
    m.destroyWorld();
    m.world.removeSystem(this);
}

void PhysicsWorld::Impl::createWorld() {
    // A compound body meeting a run of static pieces makes a child algorithm and a manifold array
    // for each new pair, and old pairs leave the broadphase a few at a time: enough small blocks
    // wait from the start that a ride reaching a new high of pairs still takes nothing from the heap.
    for (std::size_t size = 32; size <= 512; size *= 2) blockPool::reserve(size, 512);
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    for (int terrain : {int(TERRAIN_SHAPE_PROXYTYPE), int(TRIANGLE_MESH_SHAPE_PROXYTYPE)}) {
        dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, terrain, &sphereTerrain);
        dispatcher->registerCollisionCreateFunc(terrain, SPHERE_SHAPE_PROXYTYPE, &terrainSphere);
    }
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<JointSolver>();
    dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get(),
                                               *this);
    dynamics->setForceUpdateAllAabbs(false);
    btContactSolverInfo& si = dynamics->getSolverInfo();
    si.m_solverMode = SOLVER_SIMD | SOLVER_USE_WARMSTARTING | SOLVER_USE_2_FRICTION_DIRECTIONS;
    // Each island goes to the solver on its own: one vehicle's rows stay in the cache through all
    // the iterations, where Bullet's batches of about twenty vehicles did not. Islands share no
    // moving body, so every row is solved exactly as in a batch.
    si.m_minimumSolverBatchSize = 1;
    appliedGravity = self.gravity;
    dynamics->setGravity(bt::vec(appliedGravity));
    pairs.clear();
    events.clear();
    delivering.clear();
    // Room for a busy landing of several vehicles from the start, so no steady frame has to grow them.
    pairs.reserve(256);
    events.reserve(128);
    delivering.reserve(128);
    contactTargets.reserve(64);
}

void PhysicsWorld::Impl::destroyWorld() {
    dynamics.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

void PhysicsWorld::sceneUnloaded(World&) {
    // Whatever survives the load (kept roots) moves into a fresh simulation.
    Impl& m = *impl_;
    m.shiftContactPoints();
    for (ConfigurableJoint* j : m.joints) m.releaseJoint(*j);
    for (RigidBody* b : m.bodies) m.dynamics->removeRigidBody(b->impl()->body.get());
    for (Collider* c : m.colliders)
        if (c->impl()->object) m.dynamics->removeCollisionObject(c->impl()->object.get());
    m.destroyWorld();
    m.createWorld();
    for (RigidBody* b : m.bodies) {
        m.dynamics->addRigidBody(b->impl()->body.get());
        m.updateBodyFlags(*b);
    }
    for (Collider* c : m.colliders)
        if (c->impl()->object) m.attachStatic(*c);
}

// ---------------------------------------------------------------- islands

namespace {
// The island a joint is solved in: its first body's, unless that one is static or kinematic.
int islandOf(const btTypedConstraint* c) {
    const int a = c->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}
struct ByIsland {
    bool operator()(const btTypedConstraint* l, const btTypedConstraint* r) const { return islandOf(l) < islandOf(r); }
};
}  // namespace

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    owner_.beforeSolve();
    // Joints sorted by island with the same sort as Bullet's, so each island's joints keep the
    // order the solver has always seen them in.
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(ByIsland());
    const int count = m_sortedConstraints.size();
    islands_.setup(info, *m_constraintSolver, *getDispatcher(), count ? &m_sortedConstraints[0] : nullptr, count,
                   getNumCollisionObjects());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
    islands_.solveBatch();
    m_constraintSolver->allSolved(info, nullptr);
}

void IslandSolver::setup(btContactSolverInfo& info, btConstraintSolver& solver, btDispatcher& dispatcher,
                         btTypedConstraint** sorted, int count, int islandIds) {
    info_ = &info;
    solver_ = &solver;
    dispatcher_ = &dispatcher;
    sorted_ = sorted;
    count_ = count;
    bodies_.resize(0);
    manifolds_.resize(0);
    constraints_.resize(0);
    // Island ids are union-find roots, indices of collision objects.
    first_.assign(std::size_t(std::max(islandIds, 0)), -1);
    joints_.assign(first_.size(), 0);
    for (int i = 0; i < count; ++i) {
        const int id = islandOf(sorted[i]);
        if (id < 0 || id >= int(first_.size())) continue;
        if (first_[id] < 0) first_[id] = i;
        ++joints_[id];
    }
}

void IslandSolver::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                 int numManifolds, int islandId) {
    if (islandId < 0) {
        // Islands not split: everything is one group.
        solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, sorted_, count_, *info_, nullptr, dispatcher_);
        return;
    }
    btTypedConstraint** start = nullptr;
    int n = 0;
    if (islandId < int(first_.size())) {
        if (first_[islandId] >= 0) start = sorted_ + first_[islandId];
        n = joints_[islandId];
    } else {
        for (int i = 0; i < count_; ++i)
            if (islandOf(sorted_[i]) == islandId) {
                if (!start) start = sorted_ + i;
                ++n;
            }
    }
    if (info_->m_minimumSolverBatchSize <= 1) {
        solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, start, n, *info_, nullptr, dispatcher_);
        return;
    }
    // Small islands wait and go to the solver together.
    for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
    for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
    for (int i = 0; i < n; ++i) constraints_.push_back(start[i]);
    if (constraints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) solveBatch();
}

void IslandSolver::solveBatch() {
    solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                        manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                        constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), *info_, nullptr,
                        dispatcher_);
    bodies_.resize(0);
    manifolds_.resize(0);
    constraints_.resize(0);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Impl::addBody(RigidBody& b) {
    RigidBody::Impl& r = *b.impl();
    r.physics = this;
    r.serial = nextSerial++;
    r.compound = std::make_unique<btCompoundShape>(false, 0);
    r.shape = r.compound.get();
    r.colliders.clear();
    r.comBody = b.hasCustomCenterOfMass() ? glm::abs(b.node().transform().lossyScale()) * b.centerOfMass() : Vec3(0);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, r.shape, btVector3(0, 0, 0));
    r.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *r.body;
    body.setUserPointer(&b);
    body.setUserIndex(kBodyObject);
    body.setDamping(0, 0);
    body.setFlags(0);  // no gyroscopic term: frozen axes and written velocities stay exact
    body.setActivationState(DISABLE_DEACTIVATION);
    const Transform& t = b.node().transform();
    const btTransform pose = bt::transform(t.position() + t.rotation() * r.comBody, t.rotation());
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    r.kinematicFrom = r.kinematicTo = pose;
    dynamics->addRigidBody(&body);
    updateBodyFlags(b);
    body.setLinearVelocity(bt::vec(r.velocity) * body.getLinearFactor());
    body.setAngularVelocity(bt::vec(r.angularVelocity) * body.getAngularFactor());
    r.stamp = t.hierarchyStamp();
    r.shapeDirty = true;
    bodies.push_back(&b);
    writeOrder.clear();
    ownersDirty = true;
    queriesStale = true;
}

void PhysicsWorld::Impl::removeBody(RigidBody& b) {
    RigidBody::Impl& r = *b.impl();
    shiftContactPoints();
    for (ConfigurableJoint* j : joints) {
        auto& ji = *j->impl();
        if (ji.constraint && (ji.own.get() == &b || ji.connectedRaw == &b)) releaseJoint(*j);
    }
    for (Collider* c : r.colliders) {
        c->impl()->owner = nullptr;
        c->impl()->childIndex = -1;
        c->impl()->built = false;
    }
    r.colliders.clear();
    r.velocity = bt::vec(r.body->getLinearVelocity());
    r.angularVelocity = bt::vec(r.body->getAngularVelocity());
    dynamics->removeRigidBody(r.body.get());
    r.body.reset();
    r.compound.reset();
    r.shape = nullptr;
    r.physics = nullptr;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &b), bodies.end());
    writeOrder.clear();
    ownersDirty = true;
    queriesStale = true;
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
    Collider::Impl& ci = *c.impl();
    ci.physics = this;
    ci.serial = nextSerial++;
    ci.revision = ~0u;
    ci.owner = nullptr;
    ci.built = false;
    colliders.push_back(&c);
    ownersDirty = true;
    queriesStale = true;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    Collider::Impl& ci = *c.impl();
    if (RigidBody* owner = ci.owner) {
        RigidBody::Impl& r = *owner->impl();
        r.colliders.erase(std::remove(r.colliders.begin(), r.colliders.end(), &c), r.colliders.end());
        if (ci.shape && r.body) {
            // Out of the simulation now, not at the next step: a crash's colliders stop at once.
            if (r.shape == ci.shape.get()) {
                r.shape = r.compound.get();
                r.body->setCollisionShape(r.shape);
            }
            r.compound->removeChildShape(ci.shape.get());
            dropContacts(*r.body);
            dynamics->updateSingleAabb(r.body.get());
        }
        r.shapeDirty = true;
    }
    queriesStale = true;
    detachStatic(c);
    ci.shape.reset();
    ci.owner = nullptr;
    ci.childIndex = -1;
    ci.physics = nullptr;
    ci.built = false;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
}

void PhysicsWorld::Impl::addJoint(ConfigurableJoint& j) {
    j.impl()->physics = this;
    j.impl()->serial = nextSerial++;
    joints.push_back(&j);
}

void PhysicsWorld::Impl::removeJoint(ConfigurableJoint& j) {
    releaseJoint(j);
    j.impl()->physics = nullptr;
    joints.erase(std::remove(joints.begin(), joints.end(), &j), joints.end());
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::step(float dt) {
    const int n = std::max(1, self.substeps);
    const btScalar h = dt / n;
    substepLength = h;
    shiftContactPoints();
    flush();
    syncFromNodes();
    updateJoints();
    if (!near(self.gravity, appliedGravity)) {
        appliedGravity = self.gravity;
        dynamics->setGravity(bt::vec(appliedGravity));
        for (RigidBody* b : bodies) updateBodyFlags(*b);
    }
    int iterations = 1;
    for (RigidBody* b : bodies) iterations = std::max(iterations, b->solverIterations());
    dynamics->getSolverInfo().m_numIterations = iterations;

    for (int i = 0; i < n; ++i) {
        for (RigidBody* b : bodies) {
            RigidBody::Impl& r = *b->impl();
            btRigidBody& body = *r.body;
            if (b->isKinematic()) {
                // Moved, not simulated: glide to the node's pose across the substeps.
                btTransform t;
                const btScalar f = btScalar(i + 1) / n;
                t.setOrigin(r.kinematicFrom.getOrigin().lerp(r.kinematicTo.getOrigin(), f));
                t.setRotation(r.kinematicFrom.getRotation().slerp(r.kinematicTo.getRotation(), f));
                body.setWorldTransform(t);
                body.setInterpolationWorldTransform(t);
                body.setLinearVelocity((r.kinematicTo.getOrigin() - r.kinematicFrom.getOrigin()) / dt);
                const btQuaternion dq = r.kinematicTo.getRotation() * r.kinematicFrom.getRotation().inverse();
                body.setAngularVelocity(bt::rotationVector(dq) / dt);
                continue;
            }
            if (r.force.x != 0 || r.force.y != 0 || r.force.z != 0) body.applyCentralForce(bt::vec(r.force));
            if (r.torque.x != 0 || r.torque.y != 0 || r.torque.z != 0) body.applyTorque(bt::vec(r.torque));
        }
        dynamics->singleStep(h);
        for (RigidBody* b : bodies) {
            if (b->isKinematic()) continue;
            btRigidBody& body = *b->impl()->body;
            const btScalar lin = std::max(btScalar(0), 1 - b->drag() * h);
            const btScalar ang = std::max(btScalar(0), 1 - b->angularDrag() * h);
            btVector3 w = body.getAngularVelocity() * ang;
            // Bullet turns a body by at most a quarter turn per substep: spinning faster than that
            // would leave its orientation behind its velocity, and joints would tear.
            const btScalar maxW = std::min(b->maxAngularVelocity(), kMaxTurnPerSubstep / h);
            if (maxW >= 0 && w.length2() > maxW * maxW) w *= maxW / w.length();
            if (lin != 1) body.setLinearVelocity(body.getLinearVelocity() * lin);
            body.setAngularVelocity(w);
        }
        projectJoints();
        // Pairs not seen in this substep have parted.
        forgetPartedPairs();
        ++substepCounter;
    }
    for (RigidBody* b : bodies) {
        b->impl()->force = Vec3(0);
        b->impl()->torque = Vec3(0);
    }
    dynamics->updateAabbs();
    writeToNodes();
    deliverContacts();
}

void PhysicsWorld::input(World&) {
    if (smoothing) impl_->restoreSimulated();
}

void PhysicsWorld::afterPhysicsSteps(World& world) {
    if (smoothing) impl_->showBlended(world.physicsBlend());
}

void PhysicsWorld::physicsStep(World&, float dt) { impl_->step(dt); }

}  // namespace dl
