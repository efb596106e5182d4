#pragma once
// Conversions between the engine's maths types and Bullet's. Only the physics layer includes this.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/engine/Math.h"

namespace dl::bt {

inline btVector3 vec(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion quat(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform transform(const Vec3& p, const Quat& q) { return btTransform(quat(q), vec(p)); }

// Rotation vector (axis × angle) of a unit quaternion, the short way round.
inline btVector3 rotationVector(btQuaternion q) {
    if (q.w() < 0) q = -q;
    const btVector3 v(q.x(), q.y(), q.z());
    const btScalar s = v.length();
    if (s < btScalar(1e-7)) return v * 2;
    return v * (2 * btAtan2(s, q.w()) / s);
}

}  // namespace dl::bt
