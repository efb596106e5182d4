/*
 * Checks the chase camera, the mouse look and the smoothing functions by their motion over many
 * frames. Distance and heading ease towards the target over time, while the height closes a fixed
 * share of its gap per frame, whatever the frame lasts. The mouse look adds smoothed axis input to
 * a running angle that turns the view. Tests set the inputs, advance the world and then read the
 * transform, since nothing moves between frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "rider/MotoCamera.h"
#include "rider/MotoPerfectMouseLook.h"
#include "rider/SmoothDamp.h"

namespace dl {
namespace {

struct Chase {
    World world;
    Node* bike = world.createRoot("bike");
    Node* camNode = world.createRoot("cam");
    MotoCamera* cam = camNode->addComponent<MotoCamera>();
    // No frame runs here, so a test can still change the camera's settings before its first one.
    Chase() { cam->target = bike; }
};

TEST(SmoothDamp, NeverPassesTheGoalAndAngularTakesTheShortWay) {
    float v = 0;
    float c = 0;
    for (int i = 0; i < 200; ++i) {
        // The velocity v is carried from call to call. Resetting it inside the loop would restart
        // the easing at every frame.
        c = smoothDamp(c, 1, v, 0.3f, INFINITY, 1.0f / 60);
        ASSERT_LE(c, 1.0f);
    }
    EXPECT_FLOAT_EQ(c, 1.0f);
    v = 0;
    const float a = smoothDampAngle(350, 10, v, 0.3f, INFINITY, 1.0f / 60);
    // From 350 to 10 the short way is +20, so the value climbs past 350 and is not wrapped back on
    // the way.
    EXPECT_GT(a, 350);  // up through 360, not back down through 180
    EXPECT_GT(v, 0);
}

TEST(MotoCamera, FirstFrameStandsAboutOneMetreBehindNearItsOwnHeightLookingAtTheOrigin) {
    Chase c;
    c.cam->lookAtHeight = 1;
    c.world.advanceFrame(1.0f / 60);
    const Vec3 p = c.camNode->transform().position();
    EXPECT_NEAR(p.z, -0.88f, 0.02f);  // the distance backs out from 0 towards 20
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0.2f, 1e-4f);  // 4 % of the 5 m gap
    const Vec3 toTarget = glm::normalize(-p);
    // With the target at the origin, -p points straight at it. A dot product above 0.9999 allows
    // less than one degree of error.
    EXPECT_GT(glm::dot(c.camNode->transform().forward(), toTarget), 0.9999f);
    // The look-at height takes effect from the second frame.
    c.world.advanceFrame(1.0f / 60);
    const Vec3 p2 = c.camNode->transform().position();
    EXPECT_GT(glm::dot(c.camNode->transform().forward(), glm::normalize(Vec3(0, 1, 0) - p2)), 0.9999f);
    // With the two frames before it this makes about one second, enough for the distance to settle
    // at 20.
    for (int i = 0; i < 60; ++i) c.world.advanceFrame(1.0f / 60);
    EXPECT_NEAR(c.cam->currentUsedDistance(), 20, 0.01f);
}

TEST(MotoCamera, TurnsTheShortWayThroughNorth) {
    Chase c;
    c.bike->transform().setEulerAngles({0, 350, 0});
    // Two seconds of rest bring the camera behind heading 350 before the turn begins.
    for (int i = 0; i < 120; ++i) c.world.advanceFrame(1.0f / 60);
    for (int i = 0; i < 120; ++i) {
        // The heading climbs from 350 to 370 in 30 frames and then holds, which is the same
        // direction as 10. A camera going the long way would pass 180 and leave the band checked
        // below.
        const float yaw = 350 + 20 * std::min(1.0f, i / 30.0f);
        c.bike->transform().setEulerAngles({0, yaw, 0});
        c.world.advanceFrame(1.0f / 60);
        const float camYaw = c.camNode->transform().eulerAngles().y;
        EXPECT_TRUE(camYaw > 340 || camYaw < 20) << "frame " << i << " yaw " << camYaw;
    }
    EXPECT_NEAR(deltaAngle(c.camNode->transform().eulerAngles().y, 10), 0, 0.5f);
}

TEST(MotoCamera, HeightLagIsAFractionOfTheGapPerRenderedFrame) {
    // Each frame keeps 0.96 of the gap, so the height is 0.2 after one frame and 0.392 after two
    // at either rate. In real time the camera therefore rises twice as fast at 60 frames a second
    // as at 30.
    for (float fps : {30.0f, 60.0f}) {
        Chase c;
        for (int frame = 1; frame <= 10; ++frame) {
            c.world.advanceFrame(1.0f / fps);
            const float expected = 5 * (1 - std::pow(0.96f, static_cast<float>(frame)));
            ASSERT_NEAR(c.camNode->transform().position().y, expected, 1e-3f) << fps << " fps, frame " << frame;
        }
    }
}

struct Look {
    World world;
    Node* node = world.createRoot("look");
    MotoPerfectMouseLook* look = node->addComponent<MotoPerfectMouseLook>();
    void drag(float x, float y, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The axes are set anew before each frame, so the motion is the same amount per frame.
            world.input().setAxis("Mouse X", x);
            world.input().setAxis("Mouse Y", y);
            world.advanceFrame(1.0f / 60);
        }
        world.input().clearAxes();
    }
};

TEST(MotoPerfectMouseLook, PitchStopsAtNinetyAndYawTurnsWithoutLimit) {
    Look l;
    l.drag(5, 5, 100);
    // Pitch is held at 90 while the same input carries yaw past a full turn.
    EXPECT_FLOAT_EQ(l.look->mouseAbsolute().y, 90);
    EXPECT_GT(l.look->mouseAbsolute().x, 360);
    // Looking straight up: the view's forward is world up.
    EXPECT_NEAR(l.node->transform().forward().y, 1, 1e-3f);
}

TEST(MotoPerfectMouseLook, WithoutAutoRotateKeepsTheOffsetWithItAbsorbsIt) {
    for (bool autoRotate : {false, true}) {
        Look l;
        l.look->autoRotate = autoRotate;
        l.drag(3, 0, 10);
        // Two seconds without input let the smoothed motion run out before the view is sampled.
        l.drag(0, 0, 120);  // motion dies away
        const Quat after = l.node->transform().localRotation();
        if (autoRotate) {
            EXPECT_FALSE(l.look->movement);
            EXPECT_EQ(l.look->mouseAbsolute(), Vec2(0, 0));
            // With auto-rotate the offset has moved into the target direction and is back to zero.
            // The yaw is brought into 0 to 360 to match how that direction is kept.
            EXPECT_NEAR(l.look->targetDirection.y, repeat(eulerAngles(after).y, 360), 1e-3f);
        } else {
            EXPECT_TRUE(l.look->movement);
            EXPECT_GT(l.look->mouseAbsolute().x, 50);
        }
        l.drag(0, 0, 5);  // nothing turns the view back
        EXPECT_LT(angleBetween(l.node->transform().localRotation(), after), 0.01f);
        // Makes sure the drag turned the view at all; a view that never moved would pass the check
        // above.
        EXPECT_GT(angleBetween(after, identityQuat()), 30);
    }
}

TEST(MotoPerfectMouseLook, ZeroSmoothingTakesNoMotionOnThatAxis) {
    Look l;
    // An axis with smoothing 0 stays at zero even under the larger input of 5, while the other
    // still takes its 1.
    l.look->smoothing = {0, 3};
    l.drag(5, 1, 10);
    EXPECT_FLOAT_EQ(l.look->mouseAbsolute().x, 0);
    EXPECT_GT(l.look->mouseAbsolute().y, 0);
}

}  // namespace
}  // namespace dl
