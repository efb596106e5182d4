/*
 * Finds the single contact between a sphere and a box in the box's local space, where its faces
 * line up with the axes. The sphere's centre is clamped to the box, the normal and signed distance
 * follow from the clamped point, and the result is turned back to world space for Bullet's
 * manifold. The manifold is refreshed even when no point was added, so outdated contacts can drop
 * out.
 */
#include "platform/physics/SphereBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace dl {

void SphereBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                          const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* sphereWrap = sphereSecond_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = sphereSecond_ ? body0 : body1;
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btVector3 center = sphereWrap->getWorldTransform().getOrigin();
    const btScalar radius = sphere->getRadius();
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btVector3 p = boxPose.invXform(center);

    btVector3 q = p;
    // With half extents of 1, a centre at (3, 0.5, 0) clamps to (1, 0.5, 0); a radius of 1.5 then
    // gives a distance of 0.5.
    q.setMax(-half);
    q.setMin(half);
    btVector3 normal;
    btScalar distance;
    const btVector3 d = p - q;
    if (d.length2() > SIMD_EPSILON * SIMD_EPSILON) {
        const btScalar len = d.length();
        normal = d / len;
        distance = len - radius;
    } else {
        // Centre inside: out through the nearest face.
        int axis = 0;
        // With half extents (2, 1, 2) and a centre at (0.5, -0.8, 0), the depths are 1.5, 0.2 and
        // 2. The normal is therefore -y, and a radius of 0.5 gives a distance of -0.7.
        btScalar depth = half[0] - btFabs(p[0]);
        for (int i = 1; i < 3; ++i) {
            const btScalar di = half[i] - btFabs(p[i]);
            if (di < depth) depth = di, axis = i;
        }
        normal = btVector3(0, 0, 0);
        normal[axis] = p[axis] < 0 ? -1 : 1;
        q[axis] = normal[axis] * half[axis];
        distance = -depth - radius;
    }

    result->setPersistentManifold(manifold_);
    if (distance < manifold_->getContactBreakingThreshold()) {
        const btVector3 n = boxPose.getBasis() * normal;  // from the box towards the sphere
        // Bullet wants the point on the second body and the normal from the second to the first,
        // hence the sphere's surface point and the flipped normal here.
        if (sphereSecond_) result->addContactPoint(-n, center - n * radius, distance);
        else result->addContactPoint(n, boxPose(q), distance);
    }
    result->refreshContactPoints();
}

}  // namespace dl
