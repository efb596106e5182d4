/*
 * Answers ray and sphere queries against the colliders of the physics world. Each query first lets
 * flush build whatever is still unbuilt, then asks the broadphase for entries whose bounds it
 * meets, and tests the colliders behind those entries exactly in their own frames. Sizes are
 * already scaled and the frames only rotate and move, so distances measured there are world
 * distances. Rays keep the nearest hit, while overlaps gather colliders in a stable order.
 */
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

namespace {
// Rays asked for "unlimited" stop here: far past any map, short enough for float precision.
constexpr float kLongestRay = 10000.0f;
// The range check comes before the shift, so a node whose layer lies outside 0 to 31 matches no
// mask.
bool layerIn(const Collider& c, int mask) {
    const int layer = c.node().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

// Exact ray tests in the collider's frame; a ray that starts inside reports nothing.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar maxT, btScalar& t, btVector3& n) {
    // Narrows the ray to the stretch inside all three pairs of faces. From (-3,0,0) along +X
    // against half size 1, the X faces give 2 and 4, so the hit is at 2 with normal (-1,0,0).
    btScalar tmin = -SIMD_INFINITY, tmax = SIMD_INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it misses if it starts outside them,
        // and otherwise they set no bound. This also avoids dividing by almost zero.
        if (btFabs(d[i]) < 1e-12f) {
            if (btFabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1, axis = i;
        tmax = std::min(tmax, t2);
    }
    // A negative entry distance means the box is behind the origin or around it, and both count as
    // a miss.
    if (axis < 0 || tmin < 0 || tmin > tmax || tmin > maxT) return false;
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

// Solves the quadratic for a unit direction, so d must be normalized. From (-3,0,0) along +X with
// radius 1: b = -3, c = 8, disc = 1 and t = 2. Because c is positive here, both roots share a
// sign, so a negative nearer root means the sphere is behind.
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
// The nearest triangle a ray meets, in the terrain's own frame.
struct TriangleRay : btTriangleRaycastCallback {
    TriangleRay(const btVector3& from, const btVector3& to, unsigned flags)
        : btTriangleRaycastCallback(from, to, flags) {}
    // Real hits have fractions from 0 to 1, so 2 means that nothing was hit.
    btScalar fraction = 2;
    btVector3 normal{0, 0, 0};
    btScalar reportHit(const btVector3& n, btScalar f, int, int) override {
        if (f < fraction) {
            fraction = f;
            normal = n.normalized();
        }
        // Bullet takes the returned fraction as its new limit and ignores triangles farther away.
        return f;
    }
};

bool rayTerrain(btCollisionShape& shape, ColliderShape kind, const btVector3& o, const btVector3& d, btScalar maxT,
                btScalar& t, btVector3& n) {
    const btVector3 to = o + d * maxT;
    // The ground is solid below a heightfield's surface; a mesh is a surface hit from either side.
    const bool field = kind == ColliderShape::Heightfield;
    TriangleRay ray(o, to, field ? unsigned(btTriangleRaycastCallback::kF_FilterBackfaces) : 0u);
    if (field) static_cast<btHeightfieldTerrainShape&>(shape).performRaycast(&ray, o, to);
    else static_cast<btBvhTriangleMeshShape&>(shape).performRaycast(&ray, o, to);
    if (ray.fraction > 1) return false;
    // The fraction runs along the segment of length maxT, so multiplying gives the distance along
    // the ray.
    t = ray.fraction * maxT;
    n = ray.normal;
    return true;
}

struct SphereTouch : btTriangleCallback {
    btVector3 center;
    btScalar radius = 0;
    bool touching = false;
    // Compares squared distances, and skips the work for later triangles once one touches, because
    // the callback has no way to end the traversal.
    void processTriangle(btVector3* tri, int, int) override {
        if (!touching)
            touching = (closestOnTriangle(center, tri[0], tri[1], tri[2]) - center).length2() <= radius * radius;
    }
};

// The box around the sphere only selects candidate triangles. Terrain counts as a surface here, so
// a sphere wholly beneath it without reaching a triangle does not touch.
bool sphereTouchesTerrain(const btCollisionShape& shape, const btVector3& p, btScalar r) {
    SphereTouch touch;
    touch.center = p;
    touch.radius = r;
    const btVector3 reach(r, r, r);
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&touch, p - reach, p + reach);
    return touch.touching;
}
}  // namespace

namespace {
// The colliders behind a broadphase entry: a static one, or the solid parts of a body.
template <class F>
void eachCollider(const btBroadphaseProxy* proxy, F&& f) {
    // The user index must be checked before the user pointer is cast, as the pointer is a
    // RigidBody for bodies and a Collider otherwise. A body's triggers are skipped because they
    // have objects of their own.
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
        // Each hit shortens the ray for the colliders that follow, so the result does not depend
        // on the order in which the broadphase reports them.
        const btScalar limit = std::min(best, length);
        btScalar at;
        btVector3 n;
        const Collider::Impl& ci = *c.impl();
        const ColliderShape shape = c.shape();
        // For a sphere dims.x is the radius, while for a box dims holds full edge lengths and is
        // halved.
        const bool ok = isTerrain(shape)                 ? rayTerrain(*ci.shape, shape, o, d, limit, at, n)
                        : shape == ColliderShape::Sphere ? raySphere(o, d, ci.dims.x, limit, at, n)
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
        if (isTerrain(c.shape())) {
            touching = sphereTouchesTerrain(*ci.shape, p, radius);
        } else if (c.shape() == ColliderShape::Sphere) {
            touching = p.length() <= radius + ci.dims.x;
        } else {
            const btVector3 half = bt::vec(ci.dims * 0.5f);
            // Clamping the centre to the box gives the nearest point of the box. For half size 1
            // and centre (3,0,0) that is (1,0,0), so a radius of 2 just touches. A centre inside
            // the box clamps to itself and always touches.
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

// Writes to hit only when it returns true. The direction may have any usable length, and distances
// are in world units regardless.
bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask) const {
    Impl& m = *impl_;
    m.flush(false);
    const float len = std::min(maxDistance, kLongestRay);
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!(len > 0) || glm::dot(direction, direction) < 1e-12f) return false;
    RayQuery q;
    q.world = &m;
    q.from = bt::vec(origin);
    q.dir = bt::vec(glm::normalize(direction));
    q.length = len;
    q.mask = layerMask;
    q.triggers = queriesHitTriggers;
    for (int i = 0; i < 3; ++i) {
        // The broadphase needs the inverse direction for its own box tests, and a large number
        // stands in for the inverse of zero.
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
    // Sorting by serial makes the result independent of the broadphase's internal order.
    std::sort(q.found.begin(), q.found.end(),
              [](Collider* a, Collider* b) { return a->impl()->serial < b->impl()->serial; });
    return q.found;
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, int layerMask) const {
    return !overlapSphere(center, radius, layerMask).empty();
}

}  // namespace dl
