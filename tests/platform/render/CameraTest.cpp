/*
 * Checks where world points land on the screen and how depth runs between the clip planes. The
 * fixture makes one camera with a 60 degree field of view, and the screen tests pose it with
 * place() before they project anything. The depth test leaves that camera alone and calls the
 * projection functions directly with the same clip distances. The conventions held here are that
 * an unturned camera looks along +z with +x on the right, and that screen y grows downwards from
 * the top.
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
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.camPos, c.camEuler);
        Vec3 s = worldToScreenPoint(*camera, c.point, screen);
        EXPECT_EQ(s.z > 0, c.inFront);
        // A point behind the camera has no meaningful place on the screen, so only the sign of z
        // is checked for it.
        if (!c.inFront) continue;
        // Within one pixel of the centre counts as centred. For the point (3, 0, 10) half the
        // picture's height covers 10 × tan 30° = 5.77 m, so 3 m is about 187 pixels and x comes to
        // about 827, right of 640.
        auto side = [](float v, float centre) { return std::abs(v - centre) < 1 ? 0.f : v > centre ? 1.f : -1.f; };
        EXPECT_EQ(side(s.x, 640), c.x) << s.x;
        EXPECT_EQ(side(s.y, 360), c.y) << s.y;

        Vec4 clip = cameraViewProjection(*camera, screen.x / screen.y) * Vec4(c.point, 1);
        // This has to hold for the two divisions by w below to keep their sign.
        EXPECT_GT(clip.w, 0);
        EXPECT_GT(clip.z / clip.w, -1);
        EXPECT_LT(clip.z / clip.w, 1);
    }
}

TEST_F(CameraFixture, DepthRunsFromNearToFarClip) {
    struct Case {
        const char* what;
        Mat4 projection;
        float atNear, atFar;
    } cases[] = {
        {"GL depth", cameraProjection(60, 16.f / 9.f, 0.1f, 500), -1, 1},
        {"reversed depth", reversedDepthProjection(60, 16.f / 9.f, 0.1f, 500), 1, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto ndcZ = [&](float z) {
            Vec4 p = c.projection * Vec4(0, 0, z, 1);
            EXPECT_GT(p.w, 0);
            return p.z / p.w;
        };
        EXPECT_NEAR(ndcZ(0.1f), c.atNear, 1e-4f);
        EXPECT_NEAR(ndcZ(500), c.atFar, 1e-3f);
        // Strictly ordered in between: nearer is always told from farther.
        float last = ndcZ(0.1f);
        for (float z : {1.f, 10.f, 100.f, 400.f}) {
            float d = ndcZ(z);
            // The table's end values give the direction: depth rises from -1 to 1 for GL and falls
            // from 1 to 0 when reversed.
            EXPECT_TRUE(c.atFar > c.atNear ? d > last : d < last) << z;
            last = d;
        }
    }
}

TEST_F(CameraFixture, EdgeOfTheFieldOfViewIsTheEdgeOfTheScreen) {
    place({0, 0, 0}, {0, 0, 0});
    const float halfFov = 30 * kDeg2Rad;
    // The field of view is the vertical one: half of it at 10 m is 5.77 m up, which must be pixel
    // row 0.
    Vec3 top = worldToScreenPoint(*camera, {0, std::tan(halfFov) * 10, 10}, {1280, 720});
    EXPECT_NEAR(top.y, 0, 0.5f);
}

}  // namespace
}  // namespace dl
