/*
 * Checks curve evaluation against values worked out by hand, along with reads outside the keys,
 * NaN, infinite tangents, empty curves and keys added out of order. Each curve is a list of keys
 * joined by cubic Hermite segments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Curve.h"

namespace dl {
namespace {

TEST(Curve, HermiteAgainstHandComputedValues) {
    // A key is time, value, arriving slope, leaving slope. A segment uses the leaving slope of its
    // first key and the arriving slope of its second.
    const Curve flat{{0, 0, 0, 0}, {1, 1, 0, 0}};
    const Curve sloped{{0, 0, 0, 2}, {2, 1, -1, 0}};
    const Curve threeKeys{{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 0, 1, 1}};
    const float inf = std::numeric_limits<float>::infinity();
    const Curve stepped{{0, 1, 0, inf}, {1, 5, 0, 0}};
    const struct {
        const char* what;
        const Curve& curve;
        float t, value;
    } cases[] = {
        // Flat tangents: the smoothstep 3s^2 - 2s^3.
        {"flat, middle", flat, 0.5f, 0.5f},
        {"flat, quarter", flat, 0.25f, 0.15625f},
        // s = 0.25 over dt = 2: h10*dt*2 + h01*1 + h11*dt*(-1) = 0.5625 + 0.15625 + 0.09375.
        {"sloped tangents", sloped, 0.5f, 0.8125f},
        {"on a key", threeKeys, 1.0f, 2.0f},
        // Second segment, s = 0.5, dt = 2: 0.5*2 + 0.125*2*0 + 0.5*0 + (-0.125)*2*1.
        {"second segment", threeKeys, 2.0f, 0.75f},
        {"before the first key", threeKeys, -5.0f, 0.0f},
        {"after the last key", sloped, 9.0f, 1.0f},
        {"infinite tangent holds", stepped, 0.99f, 1.0f},
        // A speed gone NaN in a blown-up step must not index past the keys.
        {"not a number reads the first key", threeKeys, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.curve.evaluate(c.t), c.value, 1e-5f);
    }
}

TEST(Curve, LinearConstantAndEmpty) {
    const Curve line = Curve::linear(0, 10, 4, 30);
    // The slope is (30 - 10) / 4 = 5, so time 1 reads 15. Outside the keys the end values hold: -1
    // reads 10, not 5.
    EXPECT_NEAR(line.evaluate(1), 15, 1e-5f);
    EXPECT_NEAR(line.evaluate(-1), 10, 1e-5f);
    EXPECT_NEAR(line.evaluate(5), 30, 1e-5f);
    EXPECT_EQ(Curve::constant(3).evaluate(100), 3);
    EXPECT_EQ(Curve().evaluate(1), 0);
}

TEST(Curve, KeysAddedOutOfOrderAreSorted) {
    Curve c;
    c.addKey({2, 4, 2, 2});
    c.addKey({0, 0, 2, 2});
    c.addKey({1, 2, 2, 2});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[1].time, 1);
    // The keys all lie on value = 2 * time with slope 2, so halfway between the last two the curve
    // must read 3.
    EXPECT_NEAR(c.evaluate(1.5f), 3.0f, 1e-5f);
}

}  // namespace
}  // namespace dl
