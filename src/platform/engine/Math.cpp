/*
 * Builds rotations, reads them back as angles, and supplies clamped blending and wrapping for
 * plain numbers. eulerAngles undoes the turn order of quatFromEuler, so the two must change
 * together. Vectors that are parallel or opposite get their own branches, since their cross
 * product gives no usable axis.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace dl {

namespace {
constexpr float kReadingLow = -0.005729578f;
constexpr float kReadingHigh = 359.99426f;
}  // namespace

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

Quat quatFromEuler(const Vec3& d) {
    // Applied about z first, then x, then y: q = qy * qx * qz.
    return angleAxis(d.y, vec3::up) * angleAxis(d.x, vec3::right) * angleAxis(d.z, vec3::forward);
}

// Shifts by one turn at most, which suffices for the -180..180 that eulerAngles passes in. -90
// becomes 270, while -0.001 lies within the range and stays.
float normaliseReadingAngle(float a) {
    if (a < kReadingLow) a += 360.0f;
    else if (a > kReadingHigh) a -= 360.0f;
    return a;
}

Vec3 eulerAngles(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Rotation matrix entries of R = Ry * Rx * Rz that the decomposition needs.
    const double m12 = 2.0 * (y * z - w * x);  // row 1, column 2 = -sin(pitch)
    double pitch, yaw, roll;
    // Rounding can carry the sine just past 1, where asin would return NaN.
    const double sp = std::clamp(-m12, -1.0, 1.0);
    // Beyond about 89.94 degrees of pitch, both arguments of each atan2 below approach zero and
    // their ratio is mostly rounding noise.
    if (std::abs(sp) < 0.9999995) {
        pitch = std::asin(sp);
        yaw = std::atan2(2.0 * (x * z + w * y), 1.0 - 2.0 * (x * x + y * y));
        roll = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        pitch = sp > 0 ? M_PI / 2 : -M_PI / 2;
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m01 = 2.0 * (x * y - w * z);
        // At pitch 90 the matrix holds only yaw minus roll, at -90 only yaw plus roll, hence the
        // sign change. Yaw 50 with roll 20 at pitch 90 reads back as yaw 30, roll 0, the same
        // rotation.
        yaw = sp > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        roll = 0.0;
    }
    auto deg = [](double r) { return normaliseReadingAngle(static_cast<float>(r * 180.0 / M_PI)); };
    return {deg(pitch), deg(yaw), deg(roll)};
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 f = glm::normalize(from), t = glm::normalize(to);
    const float d = glm::dot(f, t);
    if (d > 0.999999f) return identityQuat();
    if (d < -0.999999f) {
        // For opposite directions any perpendicular axis gives a valid half turn. The cross with
        // right vanishes when f lies along x, so up takes over there.
        Vec3 axis = glm::cross(vec3::right, f);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(vec3::up, f);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    const Vec3 c = glm::cross(f, t);
    // Normalising (1 + cos, sin * axis) yields the half angle a quaternion needs, without
    // trigonometry: for 90 degrees, (1, 1) becomes (0.707, 0.707), the cosine and sine of 45.
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < 1e-9f) return identityQuat();
    const Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);  // left-handed: right = up x forward
    // With up along forward there is no right vector, so a world axis well away from f stands in.
    // Looking straight up with the default up gives right = -x and up = +z.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? vec3::up : vec3::forward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign is dropped; the min keeps acos within its
    // domain.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Near 1 the float dot product is too coarse for acos, so angles under about 0.16 degrees read
    // as 0.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
float moveTowards(float c, float t, float maxDelta) {
    // Returns the target itself within reach, so repeated steps settle on it exactly instead of
    // swinging around it.
    if (std::abs(t - c) <= maxDelta) return t;
    return c + sign(t - c) * maxDelta;
}
float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// floor rounds down for negatives too: -90 with length 360 gives -90 + 360 = 270.
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float deltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, and the end is 370.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

}  // namespace dl
