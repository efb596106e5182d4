// The centre line's geometry: distances round the loop, where a point lies from it and on which
// side, progress that stays on its own part of the loop, and the index that answers the ground's
// shaping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ride/CentreLine.h"

namespace dl {
namespace {

// A loop through corners, a point every metre along each side, ridden in the corners' order.
CentreLine loop(const std::vector<Vec2>& corners) {
    std::vector<Vec3> points;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        const int n = int(std::round(glm::length(b - a)));
        for (int k = 0; k < n; ++k) {
            const Vec2 p = glm::mix(a, b, float(k) / float(n));
            points.push_back({p.x, 0.1f * p.y, p.y});  // climbing with z, so heights interpolate
        }
    }
    return CentreLine(points);
}

// Up +z from the origin, right along the top, down and back: every turn a right turn.
const CentreLine kBox = loop({{0, 0}, {0, 100}, {40, 100}, {40, 0}});

TEST(CentreLine, MeasuresAndWrapsTheLoop) {
    EXPECT_FLOAT_EQ(kBox.length(), 280);
    struct Case {
        float along;
        Vec3 point, direction;
    } cases[] = {
        {50, {0, 5, 50}, {0, 0, 1}},  {120, {20, 10, 100}, {1, 0, 0}}, {-10, {10, 0, 0}, {-1, 0, 0}},
        {290, {0, 1, 10}, {0, 0, 1}}, {230, {40, 1, 10}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const Vec3 p = kBox.pointAt(c.along);
        EXPECT_NEAR(glm::length(p - c.point), 0, 1e-3f) << c.along << ": " << p.x << "," << p.y << "," << p.z;
        EXPECT_NEAR(glm::dot(kBox.directionAt(c.along), c.direction), 1, 1e-4f) << c.along;
    }
    EXPECT_FLOAT_EQ(kBox.wrap(-10), 270);
    EXPECT_FLOAT_EQ(kBox.wrap(560), 0);
}

TEST(CentreLine, FindsTheNearestPointAndTheSideItLiesOn) {
    struct Case {
        Vec2 at;
        float along, side;
    } cases[] = {
        {{3, 50}, 50, 3},     // right of the way up
        {{-2, 50}, 50, -2},   // left of it, outside the loop
        {{20, 97}, 120, 3},   // under the top, inside
        {{45, 30}, 210, -5},  // outside the way down
    };
    for (const Case& c : cases) {
        const CentreLine::Place p = kBox.nearest(c.at);
        EXPECT_NEAR(p.along, c.along, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(p.side, c.side, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(p.distance, std::abs(c.side), 1e-3f);
    }
}

TEST(CentreLine, CurvesAsItsTurnsDo) {
    // A right-hand circle of radius 20 from the origin: a point every degree.
    std::vector<Vec3> ring;
    for (int k = 0; k < 360; ++k) {
        const float a = float(k) * kDeg2Rad;
        ring.push_back({20 - 20 * std::cos(a), 0, 20 * std::sin(a)});
    }
    const CentreLine circle(ring);
    EXPECT_NEAR(circle.length(), 2 * kPi * 20, 0.01f);
    for (float s : {0.0f, 31.0f, 100.0f}) EXPECT_NEAR(circle.curvatureAt(s), 1.0f / 20, 1e-3f) << s;
    EXPECT_NEAR(kBox.curvatureAt(50), 0, 1e-6f);
    EXPECT_GT(kBox.curvatureAt(100), 0.5f);  // the box's corners, sharp and to the right
}

TEST(CentreLine, ProgressKeepsToItsOwnPartWhereTheLoopPassesClose) {
    // A hairpin: up x = 0, back down x = 6. A point between the two legs is as near to either.
    const CentreLine hairpin = loop({{0, 0}, {0, 100}, {6, 100}, {6, 0}});
    const Vec2 between{3, 50};
    EXPECT_NEAR(hairpin.nearestAround(between, 48, 20).along, 50, 1e-3f);
    EXPECT_NEAR(hairpin.nearestAround(between, 158, 20).along, 156, 1e-3f);
    // Round the start, where the window wraps.
    EXPECT_NEAR(hairpin.nearestAround({1, 2}, 205, 10).along, 2, 1e-3f);
}

TEST(CentreLine, TheIndexAgreesWithTheWholeSearchWithinItsReach) {
    CentreLine box = kBox;
    box.index(12);
    for (float x = -20; x <= 60; x += 3.7f)
        for (float z = -20; z <= 120; z += 4.3f) {
            const CentreLine::Place all = box.nearest({x, z});
            const CentreLine::Place near = box.nearestWithin({x, z});
            if (all.distance <= 12) {
                ASSERT_TRUE(near.found()) << x << "," << z;
                EXPECT_NEAR(near.distance, all.distance, 1e-4f) << x << "," << z;
                EXPECT_NEAR(near.along, all.along, 1e-3f) << x << "," << z;
            } else {
                EXPECT_FALSE(near.found()) << x << "," << z;
            }
        }
}

}  // namespace
}  // namespace dl
