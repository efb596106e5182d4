/*
 * Keeps keyframes in time order and blends between the two that surround the requested time. The
 * constructors and addKey all preserve that order, which the binary search in evaluate relies on.
 * Times at or beyond the end keys are answered before the search, so it finds a key on both sides.
 */
#include "platform/engine/Curve.h"

#include <algorithm>
#include <cmath>

namespace dl {

Curve::Curve(std::initializer_list<Keyframe> keys) : Curve(std::vector<Keyframe>(keys)) {}

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep the order given, just as addKey inserts after its
    // equals; evaluate at that time then reads the last of them.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

Curve Curve::constant(float value) { return Curve{{0.0f, value, 0.0f, 0.0f}}; }

void Curve::addKey(const Keyframe& k) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    keys_.insert(it, k);
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // NaN compares false with every key, and the search below would run off the end.
    if (!(t > keys_.front().time)) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Keyframe& key) { return v < key.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // An infinite tangent is a step: hold the left key's value.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time, so dt scales them to the 0..1 span. Keys (0, 0) and (2, 10)
    // with slope 5 give 1.25 + 5 - 1.25 = 5 at t = 1.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace dl
