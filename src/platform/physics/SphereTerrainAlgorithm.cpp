/*
 * Finds the single contact between a sphere and a triangle surface. Bullet feeds the triangles
 * around the sphere to Nearest, which uses closestOnTriangle to keep the closest point and its
 * face normal. processCollision then turns that winner into a world-space normal and signed
 * distance for the manifold. The search runs in the terrain's local space, so the centre is
 * converted first and the result converted back.
 */
#include "platform/physics/SphereTerrainAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>


namespace dl {

btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // The regions of the vertices, then the edges, then the face.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc is the unscaled weight of c; at zero or below, p lies beyond edge ab, and the signs of d1
    // and d3 place its projection between a and b. With a at the origin, b (4, 0, 0), c (0, 0, 4)
    // and p (1, 1, -2), d1 is 4 and d3 is -12, so the answer is a quarter along ab: (1, 0, 0).
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the face region is left, where the three weights are divided by their sum so that they
    // add up to 1.
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

namespace {
// center must be set, in the terrain's space, before the triangles are visited. An infinite best2
// afterwards means that none was accepted.
struct Nearest : btTriangleCallback {
    btVector3 center;
    btScalar best2 = SIMD_INFINITY;
    btVector3 point{0, 0, 0}, face{0, 1, 0};
    void processTriangle(btVector3* t, int, int) override {
        const btVector3 q = closestOnTriangle(center, t[0], t[1], t[2]);
        const btScalar d2 = (center - q).length2();
        if (d2 >= best2) return;
        const btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
        // A triangle without area has no normal, and its closest point may have come from 0/0.
        // Leaving before best2 is written keeps such values out of the result.
        if (n.length2() < SIMD_EPSILON) return;
        best2 = d2;
        point = q;
        face = n.normalized();
    }
};
}  // namespace

void SphereTerrainAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                              btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* sphereWrap = sphereSecond_ ? body1 : body0;
    const btCollisionObjectWrapper* terrainWrap = sphereSecond_ ? body0 : body1;
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const auto* terrain = static_cast<const btConcaveShape*>(terrainWrap->getCollisionShape());
    const btTransform& pose = terrainWrap->getWorldTransform();
    const btScalar radius = sphere->getRadius();
    // Includes the breaking threshold so that a sphere close to touching gets its contact too:
    // radius 0.5 and threshold 0.02 reach a surface 0.51 away, at distance 0.01.
    const btScalar reach = radius + manifold_->getContactBreakingThreshold();
    Nearest near;
    near.center = pose.invXform(sphereWrap->getWorldTransform().getOrigin());
    const btVector3 r(reach, reach, reach);
    // The query is a box, so triangles near its corners can be farther away than reach; the check
    // on best2 below rejects those.
    terrain->processAllTriangles(&near, near.center - r, near.center + r);

    result->setPersistentManifold(manifold_);
    if (near.best2 < reach * reach) {
        const btVector3 d = near.center - near.point;
        const btScalar len = btSqrt(near.best2);
        // A heightfield is solid below its surface: a centre under it goes back out through the top.
        const bool under = terrain->getShapeType() == TERRAIN_SHAPE_PROXYTYPE && d.dot(near.face) < 0;
        // With the centre on the surface there is no direction to normalise, so the face normal
        // stands in.
        const btVector3 normal = under || len < SIMD_EPSILON ? near.face : d / len;  // from the terrain to the sphere
        // A centre 0.2 under a heightfield with radius 0.5 is 0.7 deep, not 0.3, since the whole
        // sphere has to come out through the top.
        const btScalar distance = under ? -len - radius : len - radius;
        const btVector3 n = pose.getBasis() * normal;
        const btVector3 onTerrain = pose(near.point);
        // Bullet takes the point on the second object and the normal from the second to the first.
        if (sphereSecond_) result->addContactPoint(-n, onTerrain + n * distance, distance);
        else result->addContactPoint(n, onTerrain, distance);
    }
    result->refreshContactPoints();
}

}  // namespace dl
