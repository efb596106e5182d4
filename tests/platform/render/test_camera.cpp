/*
 * Poses a single camera and checks where world points land on screen and in clip depth. Every test
 * body sets the pose through the fixture's place before projecting, so expected values can be
 * worked by hand from the position, the Euler angles and the fixed 60 degree field of view. Screen
 * results come from worldToScreenPoint, and depth from cameraViewProjection followed by division
 * by w.
 */
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/render/CameraMath.h"

namespace dl {
namespace {

struct CameraFixture : ::testing::Test {
    World world;
    Camera* camera = nullptr;
    void SetUp() override {
        Node* n = world.createRoot("Camera");
        camera = n->addComponent<Camera>();
        camera->fieldOfView = 60;
        camera->nearClip = 0.1f;
        camera->farClip = 500;
    }
    void place(Vec3 pos, Vec3 euler) {
        camera->transform().setPosition(pos);
        camera->transform().setEulerAngles(euler);
    }
};

TEST_F(CameraFixture, ProjectsTheWorldTheWayTheCameraFaces) {
    const Vec2 screen(1280, 720);
    struct Case {
        const char* what;
        Vec3 camPos, camEuler, point;
        float x, y;  // expected side: -1 left/top, 0 centre, +1 right/bottom
        bool inFront;
    } cases[] = {
        {"ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0, 0, true},
        {"right", {0, 0, 0}, {0, 0, 0}, {3, 0, 10}, 1, 0, true},
        {"left", {0, 0, 0}, {0, 0, 0}, {-3, 0, 10}, -1, 0, true},
        {"above", {0, 0, 0}, {0, 0, 0}, {0, 3, 10}, 0, -1, true},
        {"behind", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, 0, 0, false},
        {"turned right, +x ahead", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, 0, 0, true},
        {"turned right, +z on the left", {0, 0, 0}, {0, 90, 0}, {10, 0, 3}, -1, 0, true},
        {"pitched down, ground ahead", {0, 5, 0}, {45, 0, 0}, {0, 0, 5}, 0, 0, true},
        {"moved camera", {5, 1, -5}, {0, 0, 0}, {5, 1, 5}, 0, 0, true},
    };
    // Screen y grows downwards, which is why the point above expects -1. The pitched case looks
    // from height 5 down at 45 degrees, so its centre ray meets the ground 5 ahead.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.camPos, c.camEuler);
        Vec3 s = worldToScreenPoint(*camera, c.point, screen);
        EXPECT_EQ(s.z > 0, c.inFront);
        // Behind the camera just the sign of z is checked; the pixel and clip tests below expect a
        // visible point.
        if (!c.inFront) continue;
        // Less than one pixel off counts as centred, absorbing rounding. The point {3, 0, 10}
        // lands about 0.3 / tan(30) * 360 = 187 pixels right of 640, giving 1.
        auto side = [](float v, float centre) { return std::abs(v - centre) < 1 ? 0.f : v > centre ? 1.f : -1.f; };
        EXPECT_EQ(side(s.x, 640), c.x) << s.x;
        EXPECT_EQ(side(s.y, 360), c.y) << s.y;

        Vec4 clip = cameraViewProjection(*camera, screen.x / screen.y) * Vec4(c.point, 1);
        EXPECT_GT(clip.w, 0);
        EXPECT_GT(clip.z / clip.w, -1);
        EXPECT_LT(clip.z / clip.w, 1);
    }
}

TEST_F(CameraFixture, DepthRunsFromNearToFarClip) {
    place({0, 0, 0}, {0, 0, 0});
    Mat4 vp = cameraViewProjection(*camera, 16.f / 9.f);
    auto ndcZ = [&](float z) {
        Vec4 c = vp * Vec4(0, 0, z, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcZ(camera->nearClip), -1, 1e-4f);
    EXPECT_NEAR(ndcZ(camera->farClip), 1, 1e-3f);
    // Perspective crowds depth towards the far end: 10 maps to about 0.980 and 20 to about 0.990.
    EXPECT_LT(ndcZ(10), ndcZ(20));
}

TEST_F(CameraFixture, EdgeOfTheFieldOfViewIsTheEdgeOfTheScreen) {
    place({0, 0, 0}, {0, 0, 0});
    const float halfFov = 30 * kDeg2Rad;
    Vec3 top = worldToScreenPoint(*camera, {0, std::tan(halfFov) * 10, 10}, {1280, 720});
    EXPECT_NEAR(top.y, 0, 0.5f);
}

}  // namespace
}  // namespace dl
