// The Euler reading decides every crash, wheelie and trick threshold, so it gets its own table.
#include <gtest/gtest.h>

#include "platform/engine/Math.h"

namespace dl {
namespace {

constexpr float kLow = -0.005729578f;
constexpr float kHigh = 359.99426f;

void expectInReadingRange(const Vec3& r) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(r[i], kLow) << "component " << i;
        EXPECT_LE(r[i], kHigh) << "component " << i;
    }
}

struct ReadingCase {
    const char* what;
    Vec3 set;      // degrees given to quatFromEuler
    Vec3 reading;  // what eulerAngles must give back
};

TEST(EulerReading, Table) {
    const ReadingCase cases[] = {
        {"level", {0, 0, 0}, {0, 0, 0}},
        {"5 nose-up", {-5, 0, 0}, {355, 0, 0}},
        {"20 nose-up", {-20, 0, 0}, {340, 0, 0}},
        {"85 nose-up", {-85, 0, 0}, {275, 0, 0}},
        {"10 nose-down", {10, 0, 0}, {10, 0, 0}},
        {"30 roll right with 10 pitch", {10, 0, 30}, {10, 0, 30}},
        {"30 roll left", {0, 0, -30}, {0, 0, 330}},
        {"yaw 90", {0, 90, 0}, {0, 90, 0}},
        {"yaw -30", {0, -30, 0}, {0, 330, 0}},
        {"yaw 200", {0, 200, 0}, {0, 200, 0}},
        {"nose-up, turned and rolled", {-20, 135, 15}, {340, 135, 15}},
        // Past the vertical the same rotation reads with pitch folded back and yaw, roll flipped.
        {"100 nose-down folds", {100, 0, 0}, {80, 180, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 r = eulerAngles(quatFromEuler(c.set));
        EXPECT_NEAR(r.x, c.reading.x, 2e-3f);
        EXPECT_NEAR(r.y, c.reading.y, 2e-3f);
        EXPECT_NEAR(r.z, c.reading.z, 2e-3f);
        expectInReadingRange(r);
    }
}

TEST(EulerReading, NoseUpIsANegativeTurnAboutX) {
    const Vec3 nose = quatFromEuler(-5, 0, 0) * vec3::forward;
    EXPECT_GT(nose.y, 0.0f);
    EXPECT_GT(nose.z, 0.99f);
}

TEST(EulerReading, ZThenXThenY) {
    // Roll first, then pitch, then yaw, all about world axes.
    const Quat composed = angleAxis(40, vec3::up) * angleAxis(-15, vec3::right) * angleAxis(25, vec3::forward);
    EXPECT_LT(angleBetween(quatFromEuler(-15, 40, 25), composed), 1e-3f);
}

TEST(EulerReading, NormalisationBoundaries) {
    const struct {
        float in, out;
    } cases[] = {
        {-0.0057f, -0.0057f}, {-0.006f, 359.994f}, {359.994f, 359.994f},
        {359.995f, -0.005f},  {-90.0f, 270.0f},    {180.0f, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(normaliseReadingAngle(c.in), c.out, 1e-4f);
    }
}

TEST(EulerReading, RoundTripsThroughQuatFromEuler) {
    const float pitches[] = {-89, -60, -5, 0, 5, 45, 89};
    const float yaws[] = {0, 45, 170, 270, 359};
    const float rolls[] = {0, 30, 200, 350};
    for (float p : pitches)
        for (float y : yaws)
            for (float r : rolls) {
                SCOPED_TRACE(testing::Message() << p << ", " << y << ", " << r);
                const Quat q = quatFromEuler(p, y, r);
                const Vec3 read = eulerAngles(q);
                expectInReadingRange(read);
                EXPECT_LT(angleBetween(quatFromEuler(read), q), 0.01f);
                EXPECT_NEAR(deltaAngle(read.x, p), 0.0f, 0.01f);
                EXPECT_NEAR(deltaAngle(read.y, y), 0.0f, 0.01f);
                EXPECT_NEAR(deltaAngle(read.z, r), 0.0f, 0.01f);
            }
}

TEST(EulerReading, StraightUpOrDownStillNamesTheSameRotation) {
    // Yaw and roll turn about one axis here; the reading may split them any way but must rebuild
    // the rotation it was given.
    const Vec3 cases[] = {{90, 30, 20}, {-90, 30, 20}, {90, 0, 0}, {-90, 250, 100}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const Quat q = quatFromEuler(e);
        const Vec3 read = eulerAngles(q);
        expectInReadingRange(read);
        EXPECT_NEAR(deltaAngle(read.x, e.x), 0.0f, 0.01f);
        EXPECT_LT(angleBetween(quatFromEuler(read), q), 0.05f);
    }
}

}  // namespace
}  // namespace dl
