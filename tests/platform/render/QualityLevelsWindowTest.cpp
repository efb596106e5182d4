// The quality levels in a real window under Xvfb (skipped with no display): what each one draws.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace dl {
namespace {

// A roof over the ground with the sun straight above it, and a tower 400 m off: each quality
// level, switched between frames of one World, shows or leaves out the roof's shadow and the
// tower, and a level switched back to works again.
TEST(QualityLevels, EachDrawsItsShadowsAndDrawDistanceFromTheNextFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    Window window(WindowOptions::offscreen(640, 360));
    ASSERT_TRUE(window.isOpen()) << window.error();
    World world;
    Renderer* r = installRenderer(world, window);
    Node* root = world.createRoot("Levels");
    auto part = [&](const char* name, Vec3 size, Vec3 pos, Vec4 color) {
        Node* n = root->createChild(name);
        n->transform().setLocalPosition(pos);
        n->addComponent<MeshRenderer>(Mesh::box(size), std::make_shared<Material>(name, color));
    };
    part("Ground", {200, 0.2f, 1000}, {0, -0.1f, 450}, {0.6f, 0.6f, 0.6f, 1});
    part("Roof", {4, 0.2f, 4}, {0, 3, 0}, {0.6f, 0.6f, 0.6f, 1});
    part("Tower", {20, 40, 20}, {0, 20, 400}, {0.9f, 0.2f, 0.1f, 1});
    Node* sun = root->createChild("Sun");
    sun->transform().setRotation(lookRotation({0, -1, 0}, {0, 0, 1}));  // shining straight down
    sun->addComponent<Light>();
    Node* cam = root->createChild("Camera");
    cam->transform().setPosition({0, 1, -6});
    cam->transform().setRotation(lookRotation(glm::normalize(Vec3(0, -1, 6))));  // at the ground under the roof
    cam->addComponent<Camera>();

    struct Step {
        int level;
        bool shadow, tower;
    };
    const Step steps[] = {{0, false, false}, {1, true, false},  {2, true, true},
                          {3, true, true},   {0, false, false}, {2, true, true}};
    for (const Step& s : steps) {
        world.qualityLevel = s.level;
        world.advanceFrame(1.f / 60);
        PixelImage img = window.readPixels();
        ASSERT_EQ(img.width, 640);
        auto light = [&](int x, int y) {
            const unsigned char* p = img.pixel(x, y);
            return (float(p[0]) + float(p[1]) + float(p[2])) / 3;
        };
        // The middle of the picture is the ground under the roof; low in it, ground in the sun.
        const float underRoof = light(320, 180), inSun = light(320, 330);
        ASSERT_GT(inSun, 60) << "level " << s.level;
        if (s.shadow) {
            EXPECT_LT(underRoof, inSun * 0.75f) << "level " << s.level << ": the roof casts no shadow";
            EXPECT_GT(r->stats().shadowDrawCalls, 0) << "level " << s.level;
        } else {
            EXPECT_GT(underRoof, inSun * 0.9f) << "level " << s.level << ": a shadow at a level without";
            EXPECT_EQ(r->stats().shadowDrawCalls, 0) << "level " << s.level;
        }
        EXPECT_EQ(r->stats().drawCalls, s.tower ? 3 : 2) << "level " << s.level;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "level " << s.level;
    }
}


}  // namespace
}  // namespace dl
