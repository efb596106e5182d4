#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/JointConstraint.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

namespace {
// Rays asked for "unlimited" stop here: far past any map, short enough for float precision.
constexpr float kLongestRay = 10000.0f;
// A contact begins when its gap closes within this, or within the substep at its approach speed.
constexpr btScalar kTouchSlop = 0.002f;
// Bullet clamps a body's turn per substep to a quarter turn (ANGULAR_MOTION_THRESHOLD).
constexpr btScalar kMaxTurnPerSubstep = SIMD_HALF_PI * 0.5f * 0.98f;
// Below this slip speed at a contact, static friction holds; above it, dynamic friction.
constexpr btScalar kStaticSlip = 0.05f;

int priority(FrictionCombine c) {
    switch (c) {
        case FrictionCombine::Average: return 0;
        case FrictionCombine::Minimum: return 1;
        case FrictionCombine::Multiply: return 2;
        case FrictionCombine::Maximum: return 3;
    }
    return 0;
}

// Of two materials' rules the stronger one wins (average < minimum < multiply < maximum).
float combine(float a, float b, FrictionCombine ra, FrictionCombine rb) {
    switch (priority(ra) >= priority(rb) ? ra : rb) {
        case FrictionCombine::Average: return (a + b) * 0.5f;
        case FrictionCombine::Minimum: return std::min(a, b);
        case FrictionCombine::Multiply: return a * b;
        case FrictionCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

const PhysicsMaterial& materialOf(const Collider& c) {
    static const PhysicsMaterial fallback;
    return c.material ? *c.material : fallback;
}

bool layerIn(const Collider& c, int mask) {
    const int layer = c.node().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

btVector3 velocityAt(const btCollisionObject* o, const btVector3& p) {
    const btRigidBody* b = btRigidBody::upcast(o);
    if (!b) return btVector3(0, 0, 0);
    return b->getLinearVelocity() + b->getAngularVelocity().cross(p - b->getCenterOfMassPosition());
}

Vec3 safeDivide(const Vec3& v, const Vec3& s) {
    auto d = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    return Vec3(d(v.x, s.x), d(v.y, s.y), d(v.z, s.z));
}

btMatrix3x3 basisFromAxes(const Vec3& axisIn, const Vec3& secondaryIn) {
    btVector3 x = bt::vec(axisIn);
    x = x.length2() > 1e-12f ? x.normalized() : btVector3(1, 0, 0);
    btVector3 y = bt::vec(secondaryIn);
    y -= x * x.dot(y);
    if (y.length2() < 1e-10f) {
        y = btFabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
        y -= x * x.dot(y);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

struct Geometry {
    Vec3 dims;
    Vec3 pos;
    Quat rot;
};

// The collider's scaled size and its pose: relative to the owner's node origin in its axes, or
// in the world for a collider of its own.
Geometry geometryOf(const Collider& c, const RigidBody* owner) {
    Geometry g;
    const Transform& t = c.node().transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        g.dims = glm::abs(box->size) * scale;
    } else {
        const float r = static_cast<const SphereCollider&>(c).radius;
        g.dims = Vec3(std::fabs(r) * std::max(scale.x, std::max(scale.y, scale.z)));
    }
    const Vec3 worldCenter = t.transformPoint(c.center);
    const Quat worldRot = t.rotation();
    if (!owner) {
        g.pos = worldCenter;
        g.rot = worldRot;
    } else if (&owner->node() == &c.node()) {
        g.pos = scale * c.center;
        g.rot = Quat(1, 0, 0, 0);
    } else {
        const Transform& bt = owner->node().transform();
        const Quat inv = glm::inverse(bt.rotation());
        g.pos = inv * (worldCenter - bt.position());
        g.rot = glm::normalize(inv * worldRot);
    }
    return g;
}

bool near(const Vec3& a, const Vec3& b, float eps = 1e-6f) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps))); }
bool near(const Quat& a, const Quat& b) { return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-7f; }

std::unique_ptr<btCollisionShape> makeShape(ColliderShape kind, const Vec3& dims) {
    if (kind == ColliderShape::Sphere) return std::make_unique<btSphereShape>(std::max(dims.x, 1e-4f));
    const btVector3 half = bt::vec(glm::max(dims * 0.5f, Vec3(1e-4f)));
    auto box = std::make_unique<btBoxShape>(half);
    // Small boxes keep a margin that does not swallow them.
    box->setMargin(std::min(btScalar(0.04), half.minAxis() == 0 ? btScalar(0.04) : half[half.minAxis()] * 0.2f));
    return box;
}

// Exact ray tests in the collider's frame; a ray that starts inside reports nothing.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar maxT, btScalar& t, btVector3& n) {
    btScalar tmin = -SIMD_INFINITY, tmax = SIMD_INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < 1e-12f) {
            if (btFabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1, axis = i;
        tmax = std::min(tmax, t2);
    }
    if (axis < 0 || tmin < 0 || tmin > tmax || tmin > maxT) return false;
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

bool raySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar maxT, btScalar& t, btVector3& n) {
    const btScalar b = o.dot(d);
    const btScalar c = o.length2() - r * r;
    if (c <= 0) return false;
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    t = -b - btSqrt(disc);
    if (t < 0 || t > maxT) return false;
    n = (o + d * t) / r;
    return true;
}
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
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<JointSolver>();
    dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get(),
                                               *this);
    dynamics->setForceUpdateAllAabbs(false);
    btContactSolverInfo& si = dynamics->getSolverInfo();
    si.m_solverMode = SOLVER_SIMD | SOLVER_USE_WARMSTARTING | SOLVER_USE_2_FRICTION_DIRECTIONS;
    appliedGravity = self.gravity;
    dynamics->setGravity(bt::vec(appliedGravity));
    pairs.clear();
    events.clear();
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

// ---------------------------------------------------------------- registration

int PhysicsWorld::Impl::depthOf(const Node& n) {
    int d = 0;
    for (const Node* p = n.parent(); p; p = p->parent()) ++d;
    return d;
}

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
}

void PhysicsWorld::Impl::removeBody(RigidBody& b) {
    RigidBody::Impl& r = *b.impl();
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
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
    Collider::Impl& ci = *c.impl();
    ci.physics = this;
    ci.serial = nextSerial++;
    ci.kind = dynamic_cast<SphereCollider*>(&c) ? ColliderShape::Sphere : ColliderShape::Box;
    ci.owner = nullptr;
    ci.built = false;
    colliders.push_back(&c);
    ownersDirty = true;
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

// ---------------------------------------------------------------- bringing Bullet up to date

void PhysicsWorld::Impl::resolveOwners() {
    for (Collider* c : colliders) {
        Collider::Impl& ci = *c->impl();
        RigidBody* owner = nullptr;
        for (Node* n = &c->node(); n && !owner; n = n->parent()) {
            RigidBody* rb = n->getComponent<RigidBody>();
            if (rb && rb->impl()->physics == this) owner = rb;
        }
        if (owner == ci.owner) continue;
        if (RigidBody* old = ci.owner) {
            auto& list = old->impl()->colliders;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
            old->impl()->shapeDirty = true;
        }
        detachStatic(*c);
        ci.owner = owner;
        ci.built = false;
        if (owner) {
            auto& list = owner->impl()->colliders;
            list.insert(std::upper_bound(list.begin(), list.end(), c,
                                         [](Collider* a, Collider* b) { return a->impl()->serial < b->impl()->serial; }),
                        c);
            owner->impl()->shapeDirty = true;
        }
    }
    ownersDirty = false;
}

void PhysicsWorld::Impl::dropContacts(btCollisionObject& o) {
    if (o.getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), dispatcher.get());
}

void PhysicsWorld::Impl::updateBodyFlags(RigidBody& b) {
    RigidBody::Impl& r = *b.impl();
    btRigidBody& body = *r.body;
    const unsigned f = b.constraints();
    body.setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1, f & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1, f & FreezeRotationZ ? 0 : 1));
    if (b.isKinematic()) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(b.mass(), bt::vec(r.unitInertia * b.mass()));
    }
    body.updateInertiaTensor();
    if (b.useGravity() && !b.isKinematic()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(bt::vec(appliedGravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// Moves the body's origin (its centre of mass) by d in its own axes without moving the node: the
// new centre moves with the velocity of the material point it lands on.
void PhysicsWorld::Impl::shiftOrigin(RigidBody& b, const btVector3& d) {
    RigidBody::Impl& r = *b.impl();
    btRigidBody& body = *r.body;
    btTransform t = body.getWorldTransform();
    const btVector3 dw = t.getBasis() * d;
    t.getOrigin() += dw;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    r.kinematicFrom.getOrigin() += dw;
    r.kinematicTo.getOrigin() += dw;
    if (!b.isKinematic()) body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(dw));
}

void PhysicsWorld::Impl::applyCenterOfMass(RigidBody& b, const Vec3& com) {
    RigidBody::Impl& r = *b.impl();
    const Vec3 delta = com - r.comBody;
    r.comBody = com;
    if (!r.body || glm::dot(delta, delta) < 1e-14f) return;
    btRigidBody& body = *r.body;
    const btVector3 d = bt::vec(delta);
    shiftOrigin(b, d);
    if (r.shape == r.compound.get()) {
        for (int i = 0; i < r.compound->getNumChildShapes(); ++i) {
            btTransform ct = r.compound->getChildTransform(i);
            ct.getOrigin() -= d;
            r.compound->updateChildTransform(i, ct, false);
        }
        r.compound->recalculateLocalAabb();
        // Contact points are kept in the body frame: move them with it rather than drop them.
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            const bool first = m->getBody0() == &body, second = m->getBody1() == &body;
            if (!first && !second) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                btManifoldPoint& p = m->getContactPoint(k);
                if (first) p.m_localPointA -= d;
                if (second) p.m_localPointB -= d;
            }
        }
    } else {
        r.shapeDirty = true;  // a lone sphere off its centre needs a compound
    }
    dynamics->updateSingleAabb(&body);
}

void PhysicsWorld::Impl::refreshBodyShape(RigidBody& b) {
    RigidBody::Impl& r = *b.impl();
    std::vector<Collider*> solids;
    for (Collider* c : r.colliders)
        if (c->impl()->solid()) solids.push_back(c);

    // Mass spread by volume: centroid and principal moments about it, per kilogram.
    float volume = 0;
    Vec3 centroid(0);
    std::vector<Geometry> geo;
    for (Collider* c : solids) {
        Collider::Impl& ci = *c->impl();
        Geometry g = geometryOf(*c, &b);
        geo.push_back(g);
        if (!ci.shape || !near(ci.dims, g.dims)) {
            ci.shape = makeShape(ci.kind, g.dims);
            ci.shape->setUserPointer(c);
        }
        ci.dims = g.dims;
        ci.localPos = g.pos;
        ci.localRot = g.rot;
        ci.built = true;
        const float v = ci.kind == ColliderShape::Sphere ? 4.18879f * g.dims.x * g.dims.x * g.dims.x
                                                         : g.dims.x * g.dims.y * g.dims.z;
        const float w = std::max(v, 1e-9f);
        volume += w;
        centroid += g.pos * w;
    }
    if (volume > 0) {
        centroid /= volume;
        Vec3 inertia(0);
        for (std::size_t i = 0; i < solids.size(); ++i) {
            const Geometry& g = geo[i];
            const Collider::Impl& ci = *solids[i]->impl();
            const float v = ci.kind == ColliderShape::Sphere ? 4.18879f * g.dims.x * g.dims.x * g.dims.x
                                                             : g.dims.x * g.dims.y * g.dims.z;
            const float m = std::max(v, 1e-9f) / volume;
            Vec3 own;
            if (ci.kind == ColliderShape::Sphere) {
                own = Vec3(0.4f * m * g.dims.x * g.dims.x);
            } else {
                const Vec3 s2 = g.dims * g.dims;
                const Vec3 local = m / 12.0f * Vec3(s2.y + s2.z, s2.x + s2.z, s2.x + s2.y);
                // Rotated box: diagonal of R·I·Rᵀ in the body axes.
                const glm::mat3 rm = glm::mat3_cast(g.rot);
                const glm::mat3 world = rm * glm::mat3(local.x, 0, 0, 0, local.y, 0, 0, 0, local.z) * glm::transpose(rm);
                own = Vec3(world[0][0], world[1][1], world[2][2]);
            }
            const Vec3 d = g.pos - centroid;
            inertia += own + m * Vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
        }
        r.unitInertia = glm::max(inertia, Vec3(1e-6f));
    }
    const Vec3 scale = glm::abs(b.node().transform().lossyScale());
    Vec3 com = r.comBody;
    if (b.hasCustomCenterOfMass()) com = scale * b.centerOfMass();
    else if (volume > 0) com = centroid;
    if (!b.hasCustomCenterOfMass()) b.centerOfMass_ = safeDivide(com, scale);

    // Children of the compound sit around the centre of mass, which is the body's origin.
    while (r.compound->getNumChildShapes() > 0) r.compound->removeChildShapeByIndex(r.compound->getNumChildShapes() - 1);
    for (std::size_t i = 0; i < solids.size(); ++i) {
        Collider::Impl& ci = *solids[i]->impl();
        r.compound->addChildShape(bt::transform(ci.localPos - com, ci.localRot), ci.shape.get());
        ci.childIndex = int(i);
    }
    btRigidBody& body = *r.body;
    const bool lone = solids.size() == 1 && solids[0]->impl()->kind == ColliderShape::Sphere &&
                      near(solids[0]->impl()->localPos, com, 1e-5f);
    r.shape = lone ? solids[0]->impl()->shape.get() : static_cast<btCollisionShape*>(r.compound.get());
    body.setCollisionShape(r.shape);
    // Compounds get no continuous collision in Bullet; a lone sphere (a wheel) does.
    if (lone) {
        const btScalar radius = solids[0]->impl()->dims.x;
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(radius * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
    }
    // Move the body origin to the new centre without moving the node.
    const Vec3 delta = com - r.comBody;
    if (glm::dot(delta, delta) > 1e-14f) {
        shiftOrigin(b, bt::vec(delta));
        r.comBody = com;
    }
    updateBodyFlags(b);
    dropContacts(body);
    dynamics->updateSingleAabb(&body);
    r.shapeDirty = false;
}

void PhysicsWorld::Impl::attachStatic(Collider& c) {
    Collider::Impl& ci = *c.impl();
    const bool trigger = c.isTrigger;
    dynamics->addCollisionObject(ci.object.get(),
                                 trigger ? int(btBroadphaseProxy::SensorTrigger) : int(btBroadphaseProxy::StaticFilter),
                                 trigger ? 0 : int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter));
}

void PhysicsWorld::Impl::detachStatic(Collider& c) {
    Collider::Impl& ci = *c.impl();
    if (!ci.object) return;
    if (dynamics) dynamics->removeCollisionObject(ci.object.get());
    ci.object.reset();
}

namespace {
Vec3 rawSizeOf(const Collider& c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return box->size;
    return Vec3(static_cast<const SphereCollider&>(c).radius);
}
}  // namespace

void PhysicsWorld::Impl::placeStatic(Collider& c, bool force) {
    Collider::Impl& ci = *c.impl();
    const std::uint64_t stamp = c.node().transform().hierarchyStamp();
    const Vec3 rawSize = rawSizeOf(c);
    if (!force && ci.built && stamp == ci.stamp && c.center == ci.rawCenter && rawSize == ci.rawSize) return;
    const Geometry g = geometryOf(c, nullptr);
    ci.stamp = stamp;
    ci.rawCenter = c.center;
    ci.rawSize = rawSize;
    const bool reshape = !ci.shape || !near(g.dims, ci.dims);
    if (reshape) {
        detachStatic(c);
        ci.shape = makeShape(ci.kind, g.dims);
        ci.shape->setUserPointer(&c);
    }
    ci.dims = g.dims;
    ci.localPos = g.pos;
    ci.localRot = g.rot;
    ci.built = true;
    if (!ci.object) {
        ci.object = std::make_unique<btCollisionObject>();
        ci.object->setCollisionShape(ci.shape.get());
        ci.object->setUserPointer(&c);
        ci.object->setUserIndex(c.isTrigger ? kTriggerObject : kStaticColliderObject);
        ci.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     (c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        ci.object->setWorldTransform(bt::transform(g.pos, g.rot));
        attachStatic(c);
    } else {
        ci.object->setWorldTransform(bt::transform(g.pos, g.rot));
        dynamics->updateSingleAabb(ci.object.get());
    }
}

void PhysicsWorld::Impl::flush(bool geometry) {
    if (ownersDirty) resolveOwners();
    for (Collider* c : colliders) {
        Collider::Impl& ci = *c->impl();
        if (!ci.owner || !ci.solid()) {
            if (geometry || !ci.built) placeStatic(*c, false);
        } else if (ci.built && geometry) {
            const Geometry g = geometryOf(*c, ci.owner);
            if (!near(g.dims, ci.dims) || !near(g.pos, ci.localPos) || !near(g.rot, ci.localRot))
                ci.owner->impl()->shapeDirty = true;
        }
    }
    for (RigidBody* b : bodies)
        if (b->impl()->shapeDirty) refreshBodyShape(*b);
}

Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int child) const {
    if (!o) return nullptr;
    if (o->getUserIndex() != kBodyObject) return static_cast<Collider*>(o->getUserPointer());
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
        auto* cs = static_cast<const btCompoundShape*>(s);
        if (cs->getNumChildShapes() == 0) return nullptr;
        if (child < 0 || child >= cs->getNumChildShapes()) child = 0;
        return static_cast<Collider*>(cs->getChildShape(child)->getUserPointer());
    }
    return static_cast<Collider*>(s->getUserPointer());
}

btTransform PhysicsWorld::Impl::colliderWorld(const Collider& c) const {
    const Collider::Impl& ci = *c.impl();
    if (ci.owner && ci.solid()) {
        const RigidBody::Impl& r = *ci.owner->impl();
        return r.body->getWorldTransform() * bt::transform(ci.localPos - r.comBody, ci.localRot);
    }
    return ci.object ? ci.object->getWorldTransform() : bt::transform(ci.localPos, ci.localRot);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::syncFromNodes() {
    for (RigidBody* b : bodies) {
        RigidBody::Impl& r = *b->impl();
        const Transform& t = b->node().transform();
        const std::uint64_t stamp = t.hierarchyStamp();
        if (b->isKinematic()) r.kinematicFrom = r.body->getWorldTransform();
        if (stamp == r.stamp) {
            if (b->isKinematic()) r.kinematicTo = r.kinematicFrom;
            continue;
        }
        r.stamp = stamp;
        const Quat q = t.rotation();
        const btTransform pose = bt::transform(t.position() + q * r.comBody, q);
        if (b->isKinematic()) {
            r.kinematicTo = pose;
        } else {
            // A behaviour placed the node: the body goes there with its velocities.
            r.body->setWorldTransform(pose);
            r.body->setInterpolationWorldTransform(pose);
            dynamics->updateSingleAabb(r.body.get());
        }
    }
}

void PhysicsWorld::Impl::sortWriteOrder() {
    if (writeOrder.size() == bodies.size()) return;
    writeOrder = bodies;
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](RigidBody* a, RigidBody* b) { return depthOf(a->node()) < depthOf(b->node()); });
}

void PhysicsWorld::Impl::writeToNodes() {
    sortWriteOrder();
    // Parents first, so a child's world pose is written against its parent's final one.
    for (RigidBody* b : writeOrder) {
        RigidBody::Impl& r = *b->impl();
        if (b->isKinematic()) continue;
        const btTransform& t = r.body->getWorldTransform();
        const Quat q = bt::quat(t.getRotation());
        const Vec3 p = bt::vec(t.getOrigin()) - q * r.comBody;
        Transform& tr = b->node().transform();
        tr.setRotation(q);
        tr.setPosition(p);
        if (self.smoothing) {
            // A jump of metres is a respawn, not motion: no blend across it.
            const bool jumped = !r.havePose || glm::length(p - r.currPos) > 5.0f;
            r.prevPos = jumped ? p : r.currPos;
            r.prevRot = jumped ? q : r.currRot;
            r.currPos = p;
            r.currRot = q;
            r.havePose = true;
        }
        r.shown = false;
    }
    for (RigidBody* b : bodies) b->impl()->stamp = b->node().transform().hierarchyStamp();
    for (Collider* c : colliders)
        if (c->impl()->owner && !c->impl()->solid()) placeStatic(*c, false);
}

void PhysicsWorld::Impl::step(float dt) {
    const int n = std::max(1, self.substeps);
    const btScalar h = dt / n;
    substepLength = h;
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
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.seen != substepCounter) it = pairs.erase(it);
            else ++it;
        }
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

void PhysicsWorld::Impl::showBlended(float blend) {
    sortWriteOrder();
    // Only nodes that still agree with their bodies: one a behaviour moved since (a retry placing
    // the vehicle) keeps that move, and its body follows at the next step.
    std::vector<RigidBody*> agreeing;
    for (RigidBody* b : writeOrder)
        if (b->node().transform().hierarchyStamp() == b->impl()->stamp) agreeing.push_back(b);
    bool any = false;
    for (RigidBody* b : agreeing) {
        RigidBody::Impl& r = *b->impl();
        if (!r.havePose || b->isKinematic()) continue;
        Transform& tr = b->node().transform();
        tr.setRotation(glm::slerp(r.prevRot, r.currRot, blend));
        tr.setPosition(glm::mix(r.prevPos, r.currPos, blend));
        r.shown = true;
        any = true;
    }
    if (!any) return;
    for (RigidBody* b : agreeing) {
        RigidBody::Impl& r = *b->impl();
        r.stamp = b->node().transform().hierarchyStamp();
        r.shownStamp = r.stamp;
    }
}

void PhysicsWorld::Impl::restoreSimulated() {
    sortWriteOrder();
    // Decide before writing: putting a parent back changes its children's stamps.
    std::vector<RigidBody*> untouched;
    for (RigidBody* b : writeOrder) {
        RigidBody::Impl& r = *b->impl();
        if (r.shown && b->node().transform().hierarchyStamp() == r.shownStamp) untouched.push_back(b);
        r.shown = false;
    }
    if (untouched.empty()) return;
    for (RigidBody* b : untouched) {
        RigidBody::Impl& r = *b->impl();
        Transform& tr = b->node().transform();
        tr.setRotation(r.currRot);
        tr.setPosition(r.currPos);
    }
    for (RigidBody* b : untouched) b->impl()->stamp = b->node().transform().hierarchyStamp();
}

void PhysicsWorld::input(World&) {
    if (smoothing) impl_->restoreSimulated();
}

void PhysicsWorld::afterPhysicsSteps(World& world) {
    if (smoothing) impl_->showBlended(world.physicsBlend());
}

void PhysicsWorld::physicsStep(World&, float dt) { impl_->step(dt); }

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::beforeSolve() {
    const btScalar h = substepLength;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool anyDynamic = !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            Collider* c0 = colliderOf(o0, p.m_index0);
            Collider* c1 = colliderOf(o1, p.m_index1);
            if (!c0 || !c1) continue;
            const btVector3 rel = velocityAt(o0, p.getPositionWorldOnA()) - velocityAt(o1, p.getPositionWorldOnB());
            const btVector3& normal = p.m_normalWorldOnB;  // from 1 towards 0
            const btScalar vn = rel.dot(normal);
            const btScalar slip = (rel - normal * vn).length();
            const PhysicsMaterial& m0 = materialOf(*c0);
            const PhysicsMaterial& m1 = materialOf(*c1);
            const bool sticking = slip < kStaticSlip;
            p.m_combinedFriction = std::max(0.0f, combine(sticking ? m0.staticFriction : m0.dynamicFriction,
                                                          sticking ? m1.staticFriction : m1.dynamicFriction,
                                                          m0.frictionCombine, m1.frictionCombine));
            p.m_combinedRestitution = std::max(0.0f, combine(m0.bounciness, m1.bounciness, m0.bounceCombine,
                                                             m1.bounceCombine));
            if (!anyDynamic) continue;
            const std::uint64_t s0 = c0->impl()->serial, s1 = c1->impl()->serial;
            PairState& st = pairs[{std::min(s0, s1), std::max(s0, s1)}];
            st.seen = substepCounter;
            const bool closing = p.getDistance() <= std::max(btScalar(0), -vn) * h + kTouchSlop;
            if (closing && !st.touching) {
                st.touching = true;
                ContactEvent e;
                e.a = c0;
                e.b = c1;
                e.point = bt::vec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                e.normal = bt::vec(normal);
                e.relativeVelocity = bt::vec(-rel);
                events.push_back(e);
            }
        }
    }
}

namespace {
void deliverSide(Collider& self, Collider& other, const ContactEvent& e, float sign) {
    Contact c;
    c.thisCollider = &self;
    c.otherCollider = &other;
    c.otherNode = &other.node();
    c.otherBody = other.attachedRigidBody();
    const Vec3 v = e.relativeVelocity * sign;
    const Vec3 n = e.normal * sign;
    c.relativeSpeed = glm::length(v);
    for (int i = 0; i < 3; ++i) {
        c.relativeVelocity[i] = v[i];
        c.point[i] = e.point[i];
        c.normal[i] = n[i];
    }
    std::vector<Ref<Behaviour>> targets;
    auto collect = [&](Node& n) {
        for (auto& comp : n.components()) targets.emplace_back(comp.get());
    };
    collect(self.node());
    if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->node() != &self.node()) collect(rb->node());
    for (auto& t : targets)
        if (Behaviour* b = t.get(); b && b->isActiveAndEnabled()) b->onContact(c);
}
}  // namespace

void PhysicsWorld::Impl::deliverContacts() {
    if (events.empty()) return;
    std::vector<ContactEvent> due;
    due.swap(events);
    for (const ContactEvent& e : due) {
        if (Collider* a = e.a.get(); a && e.b.get()) deliverSide(*a, *e.b.get(), e, 1);
        if (Collider* b = e.b.get(); b && e.a.get()) deliverSide(*b, *e.a.get(), e, -1);
    }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::Impl::releaseJoint(ConfigurableJoint& j) {
    auto& ji = *j.impl();
    if (ji.constraint && dynamics) dynamics->removeConstraint(ji.constraint.get());
    ji.constraint.reset();
    ji.own = nullptr;
    ji.connected = nullptr;
    ji.connectedRaw = nullptr;
}

void PhysicsWorld::Impl::buildJoint(ConfigurableJoint& j, RigidBody& own, RigidBody* connected) {
    releaseJoint(j);
    auto& ji = *j.impl();
    const Transform& ot = own.node().transform();
    const btMatrix3x3 ownRot(bt::quat(ot.rotation()));
    ji.ownBasis = basisFromAxes(j.axis, j.secondaryAxis);
    if (j.configuredInWorldSpace) ji.ownBasis = ownRot.transpose() * ji.ownBasis;
    const btMatrix3x3 connRot = connected ? btMatrix3x3(bt::quat(connected->node().transform().rotation()))
                                          : btMatrix3x3::getIdentity();
    ji.connectedBasis = connRot.transpose() * ownRot * ji.ownBasis;
    ji.anchor = j.anchor;
    if (j.autoConfigureConnectedAnchor) {
        const Vec3 world = ot.transformPoint(j.anchor);
        j.connectedAnchor = connected ? connected->node().transform().inverseTransformPoint(world) : world;
    }
    ji.connectedAnchor = j.connectedAnchor;
    ji.own = &own;
    ji.connected = connected;
    ji.connectedRaw = connected;
    ji.withWorld = connected == nullptr;
    ji.axisWrites = j.axis.writes() + j.secondaryAxis.writes();
    ji.builtAxis = j.axis;
    ji.builtSecondary = j.secondaryAxis;
    ji.builtWorldSpace = j.configuredInWorldSpace;
    ji.builtAuto = j.autoConfigureConnectedAnchor;
    ji.builtCollision = j.enableCollision;
    ji.constraint = std::make_unique<JointConstraint>(
        *own.impl()->body, connected ? *connected->impl()->body : btTypedConstraint::getFixedBody());
    dynamics->addConstraint(ji.constraint.get(), !j.enableCollision);
}

void PhysicsWorld::Impl::configureJoint(ConfigurableJoint& j) {
    auto& ji = *j.impl();
    JointConstraint& c = *ji.constraint;
    RigidBody& own = *ji.own.get();
    const Vec3 ownScale = glm::abs(own.node().transform().lossyScale());
    c.frameA = btTransform(ji.ownBasis, bt::vec(ownScale * ji.anchor - own.impl()->comBody));
    if (RigidBody* conn = ji.connected.get()) {
        const Vec3 s = glm::abs(conn->node().transform().lossyScale());
        c.frameB = btTransform(ji.connectedBasis, bt::vec(s * ji.connectedAnchor - conn->impl()->comBody));
    } else {
        c.frameB = btTransform(ji.connectedBasis, bt::vec(ji.connectedAnchor));
    }
    c.setStepLength(substepLength);

    JointSettings& s = c.settings;
    s.linear[0] = j.xMotion, s.linear[1] = j.yMotion, s.linear[2] = j.zMotion;
    s.angular[0] = j.angularXMotion, s.angular[1] = j.angularYMotion, s.angular[2] = j.angularZMotion;
    s.linearLimit = {std::fabs(j.linearLimit.limit), j.linearLimit.bounciness, j.linearLimit.contactDistance};
    s.linearSpring = j.linearLimitSpring;
    const float lo = std::min(j.lowAngularXLimit.limit, j.highAngularXLimit.limit) * kDeg2Rad;
    const float hi = std::max(j.lowAngularXLimit.limit, j.highAngularXLimit.limit) * kDeg2Rad;
    s.angularLow[0] = {lo, j.lowAngularXLimit.bounciness, j.lowAngularXLimit.contactDistance * kDeg2Rad};
    s.angularHigh[0] = {hi, j.highAngularXLimit.bounciness, j.highAngularXLimit.contactDistance * kDeg2Rad};
    const SoftJointLimit* yz[2] = {&j.angularYLimit, &j.angularZLimit};
    for (int i = 0; i < 2; ++i) {
        const float l = std::fabs(yz[i]->limit) * kDeg2Rad;
        s.angularLow[i + 1] = {-l, yz[i]->bounciness, yz[i]->contactDistance * kDeg2Rad};
        s.angularHigh[i + 1] = {l, yz[i]->bounciness, yz[i]->contactDistance * kDeg2Rad};
    }
    s.angularSpring[0] = j.angularXLimitSpring;
    s.angularSpring[1] = s.angularSpring[2] = j.angularYZLimitSpring;
    const JointDrive* drives[3] = {&j.xDrive, &j.yDrive, &j.zDrive};
    for (int i = 0; i < 3; ++i)
        s.linearDrive[i] = {drives[i]->positionSpring, drives[i]->positionDamper, drives[i]->maximumForce,
                            j.targetPosition[i], j.targetVelocity[i]};
    s.slerp = j.rotationDriveMode == RotationDriveMode::Slerp;
    const JointDrive* ad[3] = {&j.angularXDrive, &j.angularYZDrive, &j.angularYZDrive};
    for (int i = 0; i < 3; ++i) s.angularDrive[i] = {ad[i]->positionSpring, ad[i]->positionDamper, ad[i]->maximumForce, 0, 0};
    s.slerpDrive = {j.slerpDrive.positionSpring, j.slerpDrive.positionDamper, j.slerpDrive.maximumForce, 0, 0};
    btQuaternion target = bt::quat(j.targetRotation);
    s.targetRotation = target.length2() > 1e-12f ? target.normalized() : btQuaternion::getIdentity();
    s.targetAngularVelocity = bt::vec(j.targetAngularVelocity);
    s.swap = j.swapBodies;
}

void PhysicsWorld::Impl::updateJoints() {
    for (ConfigurableJoint* j : joints) {
        auto& ji = *j->impl();
        RigidBody* own = j->node().getComponent<RigidBody>();
        if (own && own->impl()->physics != this) own = nullptr;
        RigidBody* conn = j->connectedBody.get();
        // The connected body's component went away while the field still names it.
        const bool dangling = j->connectedBody.expired();
        if (!own || dangling || conn == own) {
            if (!ji.warned) {
                log::error(j->describe() + (dangling ? ": its connected body was destroyed; the joint is off"
                                           : conn == own ? ": connected to its own body; the joint is off"
                                                         : ": needs a RigidBody on its node; the joint is off"));
                ji.warned = true;
            }
            if (ji.constraint) releaseJoint(*j);
            continue;
        }
        if (conn && conn->impl()->physics != this) {
            if (ji.constraint) releaseJoint(*j);
            continue;  // the connected body is inactive: the joint waits for it
        }
        const bool rebuild = !ji.constraint || ji.own.get() != own || ji.connectedRaw != conn ||
                             j->anchor != ji.anchor ||
                             (!j->autoConfigureConnectedAnchor && j->connectedAnchor != ji.connectedAnchor) ||
                             j->autoConfigureConnectedAnchor != ji.builtAuto ||
                             j->configuredInWorldSpace != ji.builtWorldSpace || j->enableCollision != ji.builtCollision;
        if (rebuild) {
            buildJoint(*j, *own, conn);
        } else if (j->axis.writes() + j->secondaryAxis.writes() != ji.axisWrites) {
            // A rewritten axis re-anchors the joint's rotation: the bodies' present relative turn
            // becomes its rest (the ride step steers the front wheel this way).
            ji.axisWrites = j->axis.writes() + j->secondaryAxis.writes();
            const btMatrix3x3 ownRot(bt::quat(own->node().transform().rotation()));
            ji.ownBasis = basisFromAxes(j->axis, j->secondaryAxis);
            if (j->configuredInWorldSpace) ji.ownBasis = ownRot.transpose() * ji.ownBasis;
            const btMatrix3x3 connRot =
                conn ? btMatrix3x3(bt::quat(conn->node().transform().rotation())) : btMatrix3x3::getIdentity();
            ji.connectedBasis = connRot.transpose() * ownRot * ji.ownBasis;
        }
        configureJoint(*j);
    }
}

void PhysicsWorld::Impl::projectJoints() {
    for (ConfigurableJoint* j : joints) {
        auto& ji = *j->impl();
        if (!ji.constraint || j->projectionMode == JointProjectionMode::None) continue;
        RigidBody* own = ji.own.get();
        if (!own || !own->impl()->dynamic()) continue;
        btRigidBody& body = *own->impl()->body;
        const JointConstraint::State st = ji.constraint->state();
        const JointSettings& s = ji.constraint->settings;
        const bool ownFirst = !s.swap;
        // Linear: the part of the offset the locked and limited axes forbid.
        btVector3 err(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            const btScalar x = st.offset[i];
            if (s.linear[i] == JointMotion::Locked) err[i] = x;
            else if (s.linear[i] == JointMotion::Limited)
                err[i] = x > s.linearLimit.value ? x - s.linearLimit.value
                                                 : (x < -s.linearLimit.value ? x + s.linearLimit.value : 0);
        }
        const btVector3 errWorld = st.first.getBasis() * err;
        const btScalar len = errWorld.length();
        if (len > std::max(0.0f, j->projectionDistance) && len > 0) {
            const btVector3 fix = errWorld * ((len - std::max(0.0f, j->projectionDistance)) / len);
            btTransform t = body.getWorldTransform();
            t.getOrigin() += ownFirst ? fix : -fix;
            body.setWorldTransform(t);
        }
        if (s.angular[0] == JointMotion::Locked && s.angular[1] == JointMotion::Locked &&
            s.angular[2] == JointMotion::Locked) {
            const btVector3 rv = st.first.getBasis() * bt::rotationVector(st.rotation);
            const btScalar angle = rv.length();
            const btScalar allowed = std::max(0.0f, j->projectionAngle) * kDeg2Rad;
            if (angle > allowed && angle > 0) {
                const btQuaternion fix(rv / angle, (ownFirst ? 1 : -1) * (angle - allowed));
                btTransform t = body.getWorldTransform();
                t.setRotation((fix * t.getRotation()).normalized());
                body.setWorldTransform(t);
            }
        }
    }
}

// ---------------------------------------------------------------- queries

namespace {
// The colliders behind a broadphase entry: a static one, or the solid parts of a body.
template <class F>
void eachCollider(const btBroadphaseProxy* proxy, F&& f) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kBodyObject) {
        for (Collider* c : static_cast<RigidBody*>(o->getUserPointer())->impl()->colliders)
            if (c->impl()->solid() && c->impl()->built) f(*c);
    } else if (auto* c = static_cast<Collider*>(o->getUserPointer())) {
        f(*c);
    }
}

struct RayQuery : btBroadphaseRayCallback {
    const PhysicsWorld::Impl* world = nullptr;
    btVector3 from, dir;
    btScalar length = 0;
    int mask = 0;
    bool triggers = true;
    btScalar best = SIMD_INFINITY;
    btVector3 normal{0, 0, 0};
    Collider* hit = nullptr;

    void test(Collider& c) {
        if (!layerIn(c, mask) || (c.isTrigger && !triggers)) return;
        const btTransform t = world->colliderWorld(c);
        const btVector3 o = t.invXform(from);
        const btVector3 d = t.getBasis().transpose() * dir;
        const btScalar limit = std::min(best, length);
        btScalar at;
        btVector3 n;
        const Collider::Impl& ci = *c.impl();
        const bool ok = ci.kind == ColliderShape::Sphere ? raySphere(o, d, ci.dims.x, limit, at, n)
                                                         : rayBox(o, d, bt::vec(ci.dims * 0.5f), limit, at, n);
        if (ok && at < best) {
            best = at;
            normal = t.getBasis() * n;
            hit = &c;
        }
    }
    bool process(const btBroadphaseProxy* proxy) override {
        eachCollider(proxy, [this](Collider& c) { test(c); });
        return true;
    }
};

struct OverlapQuery : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl* world = nullptr;
    btVector3 center;
    btScalar radius = 0;
    int mask = 0;
    bool triggers = true;
    std::vector<Collider*> found;

    void test(Collider& c) {
        if (!layerIn(c, mask) || (c.isTrigger && !triggers)) return;
        const btTransform t = world->colliderWorld(c);
        const btVector3 p = t.invXform(center);
        const Collider::Impl& ci = *c.impl();
        bool touching;
        if (ci.kind == ColliderShape::Sphere) {
            touching = p.length() <= radius + ci.dims.x;
        } else {
            const btVector3 half = bt::vec(ci.dims * 0.5f);
            btVector3 q = p;
            q.setMax(-half);
            q.setMin(half);
            touching = (p - q).length() <= radius;
        }
        if (touching && std::find(found.begin(), found.end(), &c) == found.end()) found.push_back(&c);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        eachCollider(proxy, [this](Collider& c) { test(c); });
        return true;
    }
};
}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask) const {
    Impl& m = *impl_;
    m.flush(false);
    const float len = std::min(maxDistance, kLongestRay);
    if (!(len > 0) || glm::dot(direction, direction) < 1e-12f) return false;
    RayQuery q;
    q.world = &m;
    q.from = bt::vec(origin);
    q.dir = bt::vec(glm::normalize(direction));
    q.length = len;
    q.mask = layerMask;
    q.triggers = queriesHitTriggers;
    for (int i = 0; i < 3; ++i) {
        q.m_rayDirectionInverse[i] = q.dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / q.dir[i];
        q.m_signs[i] = q.m_rayDirectionInverse[i] < 0;
    }
    q.m_lambda_max = len;
    m.broadphase->rayTest(q.from, q.from + q.dir * len, q);
    if (!q.hit) return false;
    hit.distance = q.best;
    hit.point = bt::vec(q.from + q.dir * q.best);
    hit.normal = bt::vec(q.normal);
    hit.collider = q.hit;
    hit.rigidBody = q.hit->attachedRigidBody();
    return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) const {
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, layerMask);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, int layerMask) const {
    Impl& m = *impl_;
    m.flush(false);
    OverlapQuery q;
    q.world = &m;
    q.center = bt::vec(center);
    q.radius = std::max(0.0f, radius);
    q.mask = layerMask;
    q.triggers = queriesHitTriggers;
    const btVector3 r(q.radius, q.radius, q.radius);
    m.broadphase->aabbTest(q.center - r, q.center + r, q);
    std::sort(q.found.begin(), q.found.end(),
              [](Collider* a, Collider* b) { return a->impl()->serial < b->impl()->serial; });
    return q.found;
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, int layerMask) const {
    return !overlapSphere(center, radius, layerMask).empty();
}

}  // namespace dl
