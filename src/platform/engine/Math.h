#pragma once
// Vector maths for the whole game. The world is left-handed: x right, y up, z forward; metres and
// degrees. Quaternion arithmetic does not care about handedness, so GLM's types serve as they are:
// a positive turn about x lowers the nose (+z towards -y), a positive turn about y turns +z to +x.
#define GLM_FORCE_XYZW_ONLY
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace dl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace vec3

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }  // (w, x, y, z)

// Rotation from Euler angles in degrees, applied about z, then x, then y (world axes).
Quat quatFromEuler(const Vec3& degrees);
inline Quat quatFromEuler(float x, float y, float z) { return quatFromEuler(Vec3(x, y, z)); }

// The Euler reading every angle threshold of the game tests: the inverse of quatFromEuler with
// pitch (x) in -90..90, each component then brought into -0.005729578..359.99426.
Vec3 eulerAngles(const Quat& q);

// Brings one angle into the reading's range -0.005729578..359.99426.
float normaliseReadingAngle(float degrees);

// The axis is normalised here; it must not be zero.
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation that turns `from` onto `to` the short way.
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
Quat lookRotation(const Vec3& forward, const Vec3& up = vec3::up);
// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
// t is clamped to 0..1.
Quat slerp(const Quat& a, const Quat& b, float t);

// A number as an int, defined for every input (a plain cast is not): truncated towards zero, NaN
// gives 0 and values beyond int's range its nearest end. Every float shown as a whole number or
// used as an index goes through one of these.
inline int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
// Halves away from zero, then as truncToInt.
inline int roundToInt(double v) { return truncToInt(std::round(v)); }
// An input value, or `last` when it is NaN or infinite: one bad reading must not stick.
inline float finiteOr(float v, float last) { return std::isfinite(v) ? v : last; }

float clamp01(float v);
// t is clamped to 0..1.
float lerp(float a, float b, float t);
// Where v lies from a to b, clamped to 0..1; 0 when a == b.
float inverseLerp(float a, float b, float v);
// Steps at most maxDelta and never past the target.
float moveTowards(float current, float target, float maxDelta);
float sign(float v);  // 1 for v >= 0, else -1, as the game's formulas expect
// Shortest signed difference target - current in degrees, in -180..180.
float deltaAngle(float current, float target);
// Along the shortest way round (see deltaAngle); t is clamped to 0..1.
float lerpAngle(float a, float b, float t);
// t wrapped into 0..length; unlike fmod, never negative.
float repeat(float t, float length);

}  // namespace dl
