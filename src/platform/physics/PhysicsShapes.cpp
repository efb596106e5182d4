/*
 * Builds Bullet shapes for colliders and keeps them in step with the nodes. flush drives the work:
 * it settles which body owns each collider, places the colliders that have an object of their own,
 * and rebuilds the bodies whose parts changed. Solid colliders under a body become children of its
 * compound shape, while triggers, terrain and ownerless colliders each get a separate collision
 * object. A body's Bullet origin is its centre of mass, so comBody links node poses to body poses
 * throughout and must change together with the body's transform.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/engine/Node.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

namespace {
Vec3 safeDivide(const Vec3& v, const Vec3& s) {
    // A scale close to zero cannot be undone, so that component is returned undivided instead of
    // becoming infinite.
    auto d = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    return Vec3(d(v.x, s.x), d(v.y, s.y), d(v.z, s.z));
}

std::unique_ptr<btCollisionShape> makeShape(ColliderShape kind, const Vec3& dims) {
    if (kind == ColliderShape::Sphere) return std::make_unique<btSphereShape>(std::max(dims.x, 1e-4f));
    // The floor on each half extent keeps a flat or zero-sized box from degenerating.
    const btVector3 half = bt::vec(glm::max(dims * 0.5f, Vec3(1e-4f)));
    auto box = std::make_unique<btBoxShape>(half);
    // Small boxes keep a margin that does not swallow them.
    box->setMargin(std::min(btScalar(0.04), half.minAxis() == 0 ? btScalar(0.04) : half[half.minAxis()] * 0.2f));
    return box;
}

// The terrain's shape at this scale, reading the samples or triangles kept in `ci`; null when the
// collider's data cannot make one.
std::unique_ptr<btCollisionShape> makeTerrainShape(const Collider& c, Collider::Impl& ci, const Vec3& scale) {
    // Cleared first because a mesh needs no vertical offset, and an earlier heightfield could have
    // left one.
    ci.heightMid = 0;
    if (c.shape() == ColliderShape::Heightfield) {
        const auto& hf = static_cast<const HeightfieldCollider&>(c);
        if (hf.columns < 2 || hf.rows < 2 || hf.heights.size() != std::size_t(hf.columns) * std::size_t(hf.rows))
            return nullptr;
        // Bullet keeps a pointer to the samples instead of copying them. The collider's record
        // holds its own copy, so later edits to the component cannot change or free what the shape
        // reads.
        ci.heightData = hf.heights;
        float lo = ci.heightData[0], hi = lo;
        for (float h : ci.heightData) {
            // Checked for each sample, since a NaN would slip through the comparisons that find
            // the lowest and highest height.
            if (!std::isfinite(h)) return nullptr;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        ci.heightMid = (lo + hi) * 0.5f;
        auto shape = std::make_unique<btHeightfieldTerrainShape>(hf.columns, hf.rows, ci.heightData.data(), 1.0f, lo,
                                                                 hi, 1, PHY_FLOAT, false);
        shape->setLocalScaling(btVector3(hf.spacing.x * scale.x, scale.y, hf.spacing.y * scale.z));
        return shape;
    }
    const auto& mesh = static_cast<const MeshCollider&>(c);
    // Three indices make a triangle, so 6 give two and 7 are refused. Each index must also name an
    // existing vertex, because Bullet reads the arrays without checking.
    if (mesh.indices.size() < 3 || mesh.indices.size() % 3 != 0) return nullptr;
    for (std::uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) return nullptr;
    ci.meshVertices.clear();
    ci.meshVertices.reserve(mesh.vertices.size() * 3);
    for (const Vec3& v : mesh.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return nullptr;
        // The scale is baked into the vertices here, while a heightfield gets it through local
        // scaling.
        ci.meshVertices.insert(ci.meshVertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
    }
    ci.meshIndices.assign(mesh.indices.begin(), mesh.indices.end());
    // Nothing is copied at this step: the array points into meshVertices and meshIndices, and the
    // shape points to the array. All of them have to stay unchanged for as long as the shape
    // exists.
    ci.meshArray = std::make_unique<btTriangleIndexVertexArray>(int(ci.meshIndices.size() / 3), ci.meshIndices.data(),
                                                                int(3 * sizeof(int)), int(mesh.vertices.size()),
                                                                ci.meshVertices.data(), int(3 * sizeof(btScalar)));
    return std::make_unique<btBvhTriangleMeshShape>(ci.meshArray.get(), true, true);
}


// The meaning of dims depends on the shape: full edge lengths for a box, the radius in each
// component for a sphere, and the node's scale for terrain.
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
    if (c.shape() == ColliderShape::Box) {
        g.dims = glm::abs(static_cast<const BoxCollider&>(c).size) * scale;
    } else if (isTerrain(c.shape())) {
        g.dims = scale;
    } else {
        const float r = static_cast<const SphereCollider&>(c).radius;
        // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
        // (1,2,1) becomes 1.
        g.dims = Vec3(std::fabs(r) * std::max(scale.x, std::max(scale.y, scale.z)));
    }
    const Vec3 worldCenter = t.transformPoint(c.center);
    const Quat worldRot = t.rotation();
    if (!owner) {
        g.pos = worldCenter;
        g.rot = worldRot;
    } else if (&owner->node() == &c.node()) {
        // On the body's own node the offset follows directly from scale and centre, with no
        // rounding from a trip through world space.
        g.pos = scale * c.center;
        g.rot = Quat(1, 0, 0, 0);
    } else {
        const Transform& bt = owner->node().transform();
        const Quat inv = glm::inverse(bt.rotation());
        // worldCenter already includes all scaling, so undoing only the body's position and
        // rotation leaves an offset in world units along the body's axes.
        g.pos = inv * (worldCenter - bt.position());
        g.rot = glm::normalize(inv * worldRot);
    }
    return g;
}
}  // namespace

// The owner is the nearest RigidBody at or above the collider's node that belongs to this world;
// bodies outside it are passed over and the search goes on upward. Terrain never has an owner.
// Both the old and the new owner are marked dirty, as each one's shape and mass distribution
// change.
void PhysicsWorld::Impl::resolveOwners() {
    for (Collider* c : colliders) {
        Collider::Impl& ci = *c->impl();
        RigidBody* owner = nullptr;
        for (Node* n = isTerrain(c->shape()) ? nullptr : &c->node(); n && !owner; n = n->parent()) {
            RigidBody* rb = n->getComponent<RigidBody>();
            if (rb && rb->impl()->physics == this) owner = rb;
        }
        if (owner == ci.owner) continue;
        if (RigidBody* old = ci.owner) {
            auto& list = old->impl()->colliders;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
            old->impl()->shapeDirty = true;
        }
        // An owned solid collider lives in its body's compound, so its separate object has to go.
        // Clearing built makes flush create whatever the new role needs.
        detachStatic(*c);
        ci.owner = owner;
        ci.built = false;
        if (owner) {
            auto& list = owner->impl()->colliders;
            list.insert(
                std::upper_bound(list.begin(), list.end(), c,
                                 [](Collider* a, Collider* b) { return a->impl()->serial < b->impl()->serial; }),
                c);
            owner->impl()->shapeDirty = true;
        }
    }
    ownersDirty = false;
}

// Removes the cached pairs along with the contacts and algorithms stored in them, so the next
// collision pass starts fresh for this object. An object outside the broadphase has no pairs to
// clear.
void PhysicsWorld::Impl::dropContacts(btCollisionObject& o) {
    if (o.getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), dispatcher.get());
}

void PhysicsWorld::Impl::updateBodyFlags(RigidBody& b) {
    RigidBody::Impl& r = *b.impl();
    btRigidBody& body = *r.body;
    const unsigned f = b.constraints();
    // A factor of 0 cancels all velocity change along or about that axis, which is how a frozen
    // axis is held.
    body.setLinearFactor(
        btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1, f & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1, f & FreezeRotationZ ? 0 : 1));
    if (b.isKinematic()) {
        // Bullet marks a body of zero mass as static, so the flags are corrected after this call
        // and not before it.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // unitInertia is per kilogram, so a change of mass only needs this multiplication and no
        // new look at the shapes.
        body.setMassProps(b.mass(), bt::vec(r.unitInertia * b.mass()));
    }
    body.updateInertiaTensor();
    if (b.useGravity() && !b.isKinematic()) {
        // Gravity comes after the mass because Bullet stores it as a force computed from the
        // current mass. The flag on the other branch keeps the world from giving its own gravity
        // to a body that should have none.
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
    // Does not touch comBody, so callers must update it by the same amount or the node will appear
    // to jump.
    RigidBody::Impl& r = *b.impl();
    btRigidBody& body = *r.body;
    btTransform t = body.getWorldTransform();
    const btVector3 dw = t.getBasis() * d;
    t.getOrigin() += dw;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    // Both ends of the kinematic move shift alike, so the origin change adds no motion of its own.
    r.kinematicFrom.getOrigin() += dw;
    r.kinematicTo.getOrigin() += dw;
    // For a spin of 2 about Z and a shift of 1 along X, the new centre gains a velocity of 2 along
    // Y.
    if (!b.isKinematic()) body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(dw));
}

// Vehicles move their centre of mass every step; a pass over all contacts for each of them would
// cost vehicles × contacts. Nothing reads a contact's body-frame points between the move and the
// next collision pass, so the moves wait and go together.
void PhysicsWorld::Impl::shiftContactPoints() {
    if (shifted.empty()) return;
    auto pending = [](const btCollisionObject* o) -> const btVector3* {
        // Only body objects carry a RigidBody in their user pointer, so the index must be tested
        // before the cast.
        if (o->getUserIndex() != kBodyObject) return nullptr;
        const RigidBody::Impl& r = *static_cast<const RigidBody*>(o->getUserPointer())->impl();
        return r.pointShiftPending ? &r.pointShift : nullptr;
    };
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btVector3* first = pending(m->getBody0());
        const btVector3* second = pending(m->getBody1());
        if (!first && !second) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            // The origin moved by the shift, so a fixed material point seen from it moves by the
            // opposite amount. Point A belongs to the first body and point B to the second.
            if (first) p.m_localPointA -= *first;
            if (second) p.m_localPointB -= *second;
        }
    }
    // Flags are cleared only after the whole pass, because one body can appear in many manifolds
    // and each needs the shift.
    for (RigidBody* b : shifted) b->impl()->pointShiftPending = false;
    shifted.clear();
}

// Takes the new centre in scaled units along the body's axes, measured from the node's origin.
// Before the Bullet body exists, or for a negligible change, only the number is stored.
void PhysicsWorld::Impl::applyCenterOfMass(RigidBody& b, const Vec3& com) {
    RigidBody::Impl& r = *b.impl();
    const Vec3 delta = com - r.comBody;
    r.comBody = com;
    if (!r.body || glm::dot(delta, delta) < 1e-14f) return;
    btRigidBody& body = *r.body;
    const btVector3 d = bt::vec(delta);
    shiftOrigin(b, d);
    if (r.shape == r.compound.get()) {
        // Children move against the shift to stay where they are in the world: lowering the centre
        // by 0.5 takes a child at height 0.2 to 0.7. Bounds are recomputed once after the loop
        // instead of for each child.
        for (int i = 0; i < r.compound->getNumChildShapes(); ++i) {
            btTransform ct = r.compound->getChildTransform(i);
            ct.getOrigin() -= d;
            r.compound->updateChildTransform(i, ct, false);
        }
        r.compound->recalculateLocalAabb();
        // Contact points are kept in the body frame: they move with it rather than drop, in one
        // pass over the contacts for every body moved before the step.
        if (r.pointShiftPending) shiftContactPoints();
        r.pointShift = d;
        r.pointShiftPending = true;
        shifted.push_back(&b);
    } else {
        r.shapeDirty = true;  // a lone sphere off its centre needs a compound
        // Makes the next query rebuild the shape as well, without waiting for a full geometry
        // pass.
        queriesStale = true;
    }
    dynamics->updateSingleAabb(&body);
}

// Rebuilds a body from its solid colliders in one go: shapes, mass distribution, compound, origin
// and flags. Colliders must have their owners settled first, since only those in the body's list
// are used.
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
        // An unchanged size keeps its shape, so a collider that merely moved costs no new
        // allocation. The user pointer set on a new shape is what colliderOf later reads to find
        // the collider behind a contact.
        if (!ci.shape || !near(ci.dims, g.dims)) {
            ci.shape = makeShape(c->shape(), g.dims);
            ci.shape->setUserPointer(c);
        }
        ci.dims = g.dims;
        ci.localPos = g.pos;
        ci.localRot = g.rot;
        ci.built = true;
        const float v = c->shape() == ColliderShape::Sphere ? 4.18879f * g.dims.x * g.dims.x * g.dims.x
                                                            : g.dims.x * g.dims.y * g.dims.z;
        // The small floor gives even an empty collider some weight, so the divisions by volume
        // below stay defined.
        const float w = std::max(v, 1e-9f);
        volume += w;
        centroid += g.pos * w;
    }
    if (volume > 0) {
        // A box of volume 1 at x = 0 and one of volume 2 at x = 3 put the centroid at x = 2.
        // Overlapping parts count in full for each collider.
        centroid /= volume;
        Vec3 inertia(0);
        for (std::size_t i = 0; i < solids.size(); ++i) {
            const Geometry& g = geo[i];
            const bool sphere = solids[i]->shape() == ColliderShape::Sphere;
            const float v = sphere ? 4.18879f * g.dims.x * g.dims.x * g.dims.x : g.dims.x * g.dims.y * g.dims.z;
            const float m = std::max(v, 1e-9f) / volume;
            Vec3 own;
            if (sphere) {
                own = Vec3(0.4f * m * g.dims.x * g.dims.x);
            } else {
                const Vec3 s2 = g.dims * g.dims;
                // These are the moments of a solid box about its own centre: each axis uses the
                // squares of the other two edges.
                const Vec3 local = m / 12.0f * Vec3(s2.y + s2.z, s2.x + s2.z, s2.x + s2.y);
                // Rotated box: diagonal of R·I·Rᵀ in the body axes.
                const glm::mat3 rm = glm::mat3_cast(g.rot);
                const glm::mat3 world = rm * glm::mat3(local.x, 0, 0, 0, local.y, 0, 0, 0, local.z) *
                                        glm::transpose(rm);
                // Only the diagonal is kept, because a Bullet body stores three moments along its
                // own axes.
                own = Vec3(world[0][0], world[1][1], world[2][2]);
            }
            const Vec3 d = g.pos - centroid;
            // The parallel axis theorem moves each part's moments to the shared centroid. With the
            // two boxes above, masses 1/3 and 2/3 at distances 2 and 1 add 4/3 + 2/3 = 2 about Y
            // and about Z.
            inertia += own + m * Vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
        }
        // Bullet reads a zero moment as an axis that cannot turn, so a tiny minimum is kept. A
        // body without solid colliders skips this block and keeps its earlier value.
        r.unitInertia = glm::max(inertia, Vec3(1e-6f));
    }
    const Vec3 scale = glm::abs(b.node().transform().lossyScale());
    // A centre set by the user wins over the computed one, and a body with neither keeps the
    // centre it had.
    Vec3 com = r.comBody;
    if (b.hasCustomCenterOfMass()) com = scale * b.centerOfMass();
    else if (volume > 0) com = centroid;
    // Stores the centre in unscaled node units, the form in which a custom one is read above.
    if (!b.hasCustomCenterOfMass()) b.centerOfMass_ = safeDivide(com, scale);

    // Children of the compound sit around the centre of mass, which is the body's origin.
    while (r.compound->getNumChildShapes() > 0)
        r.compound->removeChildShapeByIndex(r.compound->getNumChildShapes() - 1);
    for (std::size_t i = 0; i < solids.size(); ++i) {
        Collider::Impl& ci = *solids[i]->impl();
        r.compound->addChildShape(bt::transform(ci.localPos - com, ci.localRot), ci.shape.get());
        ci.childIndex = int(i);
    }
    btRigidBody& body = *r.body;
    // A bare sphere shape is always centred on the body's origin, so it can replace the compound
    // only when the centre of mass coincides with the sphere's centre.
    const bool lone = solids.size() == 1 && solids[0]->shape() == ColliderShape::Sphere &&
                      near(solids[0]->impl()->localPos, com, 1e-5f);
    r.shape = lone ? solids[0]->impl()->shape.get() : static_cast<btCollisionShape*>(r.compound.get());
    body.setCollisionShape(r.shape);
    // Compounds get no continuous collision in Bullet; a lone sphere (a wheel) does.
    if (lone) {
        const btScalar radius = solids[0]->impl()->dims.x;
        // Continuous collision starts once a step moves the body farther than its radius. The
        // swept sphere is smaller than the wheel: a radius of 0.3 sweeps with 0.24.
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
    // Runs after the new unitInertia is known, because the mass properties are derived from it.
    updateBodyFlags(b);
    // Old contacts refer to the previous shape and origin, and the cached collision algorithms may
    // not suit the new shape type.
    dropContacts(body);
    dynamics->updateSingleAabb(&body);
    r.shapeDirty = false;
}

void PhysicsWorld::Impl::attachStatic(Collider& c) {
    Collider::Impl& ci = *c.impl();
    const bool trigger = c.isTrigger;
    // Triggers get an empty mask and so form no contact pairs, yet they stay in the broadphase
    // where queries find them. Other resting colliders exclude their own group, so they are not
    // tested against each other.
    dynamics->addCollisionObject(ci.object.get(),
                                 trigger ? int(btBroadphaseProxy::SensorTrigger) : int(btBroadphaseProxy::StaticFilter),
                                 trigger ? 0 : int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter));
    // Asleep, so the world's step leaves its bounds alone: they are set here and by placeStatic
    // when the collider moves. Bodies never sleep, so its contacts still happen.
    ci.object->forceActivationState(ISLAND_SLEEPING);
    boundStatic(*ci.object);
}

// A resting collider's bounds as refreshing them every step made them: the world's contact margin
// and the margin the broadphase grows a moved entry by. Bullet adds an object with bare bounds,
// and an entry that rests moves to the broadphase's fixed tree with the bounds it was given;
// without both margins, contacts with the ground would begin late.
void PhysicsWorld::Impl::boundStatic(btCollisionObject& o) {
    // Without a handle the object is not in the world and has no bounds to update. Otherwise the
    // object's transform must be set before this runs, since the box is computed from it.
    if (!o.getBroadphaseHandle()) return;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 contact(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btVector3 leaf(gDbvtMargin, gDbvtMargin, gDbvtMargin);
    lo -= contact;
    hi += contact;
    lo -= leaf;
    hi += leaf;
    broadphase->setAabb(o.getBroadphaseHandle(), lo, hi, dispatcher.get());
}

void PhysicsWorld::Impl::detachStatic(Collider& c) {
    Collider::Impl& ci = *c.impl();
    if (!ci.object) return;
    // The world refers to the object by plain pointer, so it is taken out before being destroyed.
    // The shape is kept, as a new object may still use it.
    if (dynamics) dynamics->removeCollisionObject(ci.object.get());
    ci.object.reset();
}

namespace {
Vec3 rawSizeOf(const Collider& c) {
    if (c.shape() == ColliderShape::Box) return static_cast<const BoxCollider&>(c).size;
    // Terrain has no single size to compare; its edits show up through the revision number
    // instead.
    if (isTerrain(c.shape())) return Vec3(0);
    return Vec3(static_cast<const SphereCollider&>(c).radius);
}
}  // namespace

// Creates or moves the separate object of a collider. Unless forced, it returns early when the
// node's stamp, the centre, the size and the terrain revision all match the last placement, so it
// can be called for each collider cheaply.
void PhysicsWorld::Impl::placeStatic(Collider& c, bool force) {
    Collider::Impl& ci = *c.impl();
    const std::uint64_t stamp = c.node().transform().hierarchyStamp();
    const Vec3 rawSize = rawSizeOf(c);
    const bool terrain = isTerrain(c.shape());
    const std::uint32_t revision = terrain ? static_cast<const TerrainCollider&>(c).revision() : 0;
    if (!force && ci.built && stamp == ci.stamp && c.center == ci.rawCenter && rawSize == ci.rawSize &&
        revision == ci.revision)
        return;
    const Geometry g = geometryOf(c, nullptr);
    ci.stamp = stamp;
    ci.rawCenter = c.center;
    ci.rawSize = rawSize;
    // Must be decided before the stored revision and size are overwritten. A mere move keeps the
    // shape, which spares a mesh from rebuilding its triangle tree.
    const bool reshape = !ci.shape || !near(g.dims, ci.dims) || revision != ci.revision;
    ci.revision = revision;
    if (reshape) {
        // The object uses the shape and a mesh shape uses its array, so they are destroyed in that
        // order.
        detachStatic(c);
        ci.shape.reset();  // before the data it reads
        ci.meshArray.reset();
        ci.shape = terrain ? makeTerrainShape(c, ci, g.dims) : makeShape(c.shape(), g.dims);
        if (ci.shape) ci.shape->setUserPointer(&c);
    }
    ci.dims = g.dims;
    ci.localPos = g.pos;
    ci.localRot = g.rot;
    // Set even when the terrain data was refused, so the same bad data is not examined again until
    // something changes.
    ci.built = true;
    if (!ci.shape) return;  // terrain data that makes no shape
    // A heightfield's shape is centred between its lowest and highest samples.
    const btTransform pose = bt::transform(g.pos + g.rot * Vec3(0, ci.heightMid * g.dims.y, 0), g.rot);
    if (!ci.object) {
        ci.object = std::make_unique<btCollisionObject>();
        ci.object->setCollisionShape(ci.shape.get());
        ci.object->setUserPointer(&c);
        ci.object->setUserIndex(c.isTrigger ? kTriggerObject : kStaticColliderObject);
        ci.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     (c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        ci.object->setWorldTransform(pose);
        attachStatic(c);
    } else {
        ci.object->setWorldTransform(pose);
        // The object is asleep and the world does not refresh its bounds, so each move must do it
        // here.
        boundStatic(*ci.object);
    }
}

// With geometry true it compares each collider with its node and picks up moves and resizes. With
// false it works only when queriesStale is set, and then merely builds what is unbuilt or dirty,
// which keeps repeated queries cheap.
void PhysicsWorld::Impl::flush(bool geometry) {
    if (!geometry && !queriesStale) return;
    // Owners come first because the loop below treats a collider by whether it has one.
    if (ownersDirty) resolveOwners();
    for (Collider* c : colliders) {
        Collider::Impl& ci = *c->impl();
        if (!ci.owner || !ci.solid()) {
            if (geometry || !ci.built) placeStatic(*c, false);
        } else if (ci.built && geometry) {
            const Geometry g = geometryOf(*c, ci.owner);
            // Compared with a tolerance, so rounding in the node transforms does not cause a
            // rebuild.
            if (!near(g.dims, ci.dims) || !near(g.pos, ci.localPos) || !near(g.rot, ci.localRot))
                ci.owner->impl()->shapeDirty = true;
        }
    }
    // Runs after the loop above, which may have marked more bodies dirty, and handles each body
    // once however many of its parts changed.
    for (RigidBody* b : bodies)
        if (b->impl()->shapeDirty) refreshBodyShape(*b);
    queriesStale = false;
}

// Finds the collider behind a Bullet object, with child naming the part of a compound. An index
// out of range falls back to the first part, and a body without parts gives null.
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

// Uses the simulated pose instead of the node's, so queries agree with the physics even while
// nodes show a blended pose. The stored offset is from the node's origin, hence the subtraction of
// comBody.
btTransform PhysicsWorld::Impl::colliderWorld(const Collider& c) const {
    const Collider::Impl& ci = *c.impl();
    if (ci.owner && ci.solid()) {
        const RigidBody::Impl& r = *ci.owner->impl();
        return r.body->getWorldTransform() * bt::transform(ci.localPos - r.comBody, ci.localRot);
    }
    // A heightfield's object includes its vertical lift, so the frame returned is the one its
    // shape is defined in.
    return ci.object ? ci.object->getWorldTransform() : bt::transform(ci.localPos, ci.localRot);
}

}  // namespace dl
