#pragma once
// Keyframed curve: cubic Hermite between keys, clamped to the first and last key outside them.
#include <initializer_list>
#include <vector>

namespace dl {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key (value per unit time)
    float outTangent = 0;  // slope leaving this key
};

class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<Keyframe> keys);
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line between two keys, clamped outside them.
    static Curve linear(float t0, float v0, float t1, float v1);
    static Curve constant(float value);

    // 0 for an empty curve; a NaN t reads the first key. An infinite tangent holds the left key's value.
    float evaluate(float t) const;
    void addKey(const Keyframe& k);  // keeps the keys sorted by time
    // Sorted by time.
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace dl
