// Whole numbers from floats: defined for every input, where a plain cast is not.
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace dl {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(WholeNumbers, TruncateAndRoundForEveryInput) {
    const struct {
        // Double, because float cannot hold 2147483647 and would turn it into 2147483648.
        double in;
        int trunc, round;
    } cases[] = {
        {0, 0, 0},
        {12.7, 12, 13},
        {-12.7, -12, -13},
        {2.5, 2, 3},
        {-2.5, -2, -3},
        {kNaN, 0, 0},
        {-kNaN, 0, 0},
        {kInf, kMax, kMax},
        {-kInf, kMin, kMin},
        {1e30, kMax, kMax},
        {-1e30, kMin, kMin},
        {2147483647.0, kMax, kMax},
        {2147483648.0, kMax, kMax},
        {-2147483648.0, kMin, kMin},
        {-2147483649.0, kMin, kMin},
        {2147483646.6, 2147483646, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncToInt(c.in), c.trunc) << c.in;
        EXPECT_EQ(roundToInt(c.in), c.round) << c.in;
    }
    EXPECT_EQ(truncToInt(3.99f), 3);
}

TEST(InputAxes, ABadReadingKeepsTheLastGoodValue) {
    Input in;
    in.setAxis("Mouse X", 0.25f);
    // NaN and both infinities are ignored, leaving 0.25 in place.
    for (float bad : {kNaN, kInf, -kInf}) {
        in.setAxis("Mouse X", bad);
        EXPECT_EQ(in.getAxisRaw("Mouse X"), 0.25f) << bad;
    }
    // Huge but finite, so it is stored unchanged.
    in.setAxis("Mouse X", -1e30f);
    EXPECT_EQ(in.getAxisRaw("Mouse X"), -1e30f);
}

}  // namespace
}  // namespace dl
