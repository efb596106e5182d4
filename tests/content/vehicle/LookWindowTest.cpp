// Every look in content/looks standing on its own, drawn by the real renderer under Xvfb; skipped
// with no display. The pictures stay in the build's tests/looks/ folder to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/common/ContentPaths.h"
#include "content/vehicle/VehicleLook.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace dl {
namespace {

// The camera is placed at this offset and looks straight back along it, so the offset sets both
// distance and angle.
struct View {
    const char* name;
    Vec3 from;  // camera offset from the look's middle
};

// Where a frame differs from another of the same size: the fraction of pixels and their middle
// (0..1 from the top left).
struct Difference {
    // The defaults describe two equal frames. A centre of -1 lies outside the accepted middle, so
    // a look that draws nothing fails on position as well as on coverage.
    float coverage = 0;
    Vec2 centre{-1, -1};
};

// Walks both images by the size of the first, so they must match in size.
Difference difference(const PixelImage& a, const PixelImage& b) {
    Difference d;
    Vec2 sum(0);
    long changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned char *p = a.pixel(x, y), *q = b.pixel(x, y);
            // Sums the change over the three colour channels, so slight shifts in shade are
            // ignored: 7 on each channel gives 21 and is skipped, 8 on each gives 24 and counts.
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 24) continue;
            ++changed;
            sum += Vec2(float(x) / float(a.width), float(y) / float(a.height));
        }
    // Without a changed pixel the mean would divide by zero, so the defaults stay.
    if (changed) {
        d.coverage = float(changed) / float(a.width * a.height);
        d.centre = sum / float(changed);
    }
    return d;
}

// Draws each look from three sides, once with it and once without, and judges the pixels that
// differ. Ground and background are the same in both frames and cancel out, so no reference
// pictures are needed.
TEST(LookWindow, EveryLookStandsInTheMiddleOfItsPictures) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    Window window(WindowOptions::offscreen(960, 640));
    ASSERT_TRUE(window.isOpen()) << window.error();
    const std::filesystem::path out = std::filesystem::current_path() / "looks";
    std::filesystem::create_directories(out);
    int looks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(contentPath("looks"))) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string error;
        auto look = loadVehicleLook(entry.path(), error);
        ASSERT_TRUE(look) << error;
        ++looks;

        // A new world per look keeps the previous look out of the picture, while the window is
        // shared by them all.
        World world;
        Renderer* renderer = installRenderer(world, window);
        ASSERT_TRUE(renderer->ok());
        Node* scene = world.createRoot("Stage");
        Node* sun = scene->createChild("Sun");
        sun->transform().setLocalRotation(lookRotation(glm::normalize(Vec3(-0.45f, -0.75f, 0.5f))));
        sun->addComponent<Light>();
        auto ground = std::make_shared<Material>("ground", Vec4(0.55f, 0.47f, 0.36f, 1));
        scene->createChild("Ground")
            ->addComponent<MeshRenderer>(Mesh::box({40, 0.1f, 40}), ground)
            ->transform()
            .setLocalPosition({0, -0.05f, 0});
        std::unique_ptr<Node> built = buildStandingLook(*look, name, error);
        ASSERT_TRUE(built) << error;
        // Ownership moves into the world here; the raw pointer is kept to hide and show the look
        // later.
        Node* subject = world.addRoot(std::move(built));

        // Frame the look by where its wheels stand.
        float front = 0.6f, rear = -0.6f;
        // A look that doesn't place one of these wheels keeps the default of 0.6 m ahead or
        // behind.
        for (const char* w : {"frontWheel", "rearWheel"}) {
            auto at = look->stand.find(w);
            if (at != look->stand.end()) (w[0] == 'f' ? front : rear) = at->second.position.z;
        }
        // Halfway between the wheels: with the front at 0.7 and the rear at -0.5, the camera aims
        // at z = 0.1.
        const Vec3 middle(0, 0.6f, (front + rear) * 0.5f);
        Node* camNode = scene->createChild("Camera");
        auto* cam = camNode->addComponent<Camera>();
        cam->fieldOfView = 40;
        for (const View& v :
             {View{"side", {3.6f, 0.5f, 0}}, View{"front", {2.2f, 1.1f, 2.6f}}, View{"rear", {-2.0f, 1.3f, -2.8f}}}) {
            SCOPED_TRACE(v.name);
            camNode->transform().setPosition(middle + v.from);
            camNode->transform().setRotation(lookRotation(glm::normalize(-v.from)));
            world.advanceFrame(1.f / 60);
            EXPECT_EQ(renderer->stats().culled, 0) << "every part of the look is in the picture";
            EXPECT_TRUE(window.saveScreenshot((out / (name + "-" + v.name + ".png")).string()));
            // Has to be read before the next frame is drawn, because that frame replaces the
            // picture in the window.
            const PixelImage with = window.readPixels();
            subject->setActive(false);
            world.advanceFrame(1.f / 60);
            const Difference d = difference(with, window.readPixels());
            // The next view needs the look back, or both of its frames would be empty and equal.
            subject->setActive(true);
            EXPECT_GT(d.coverage, 0.04f);
            EXPECT_GT(d.centre.x, 0.25f);
            EXPECT_LT(d.centre.x, 0.75f);
            EXPECT_GT(d.centre.y, 0.25f);
            EXPECT_LT(d.centre.y, 0.75f);
        }
    }
    // An empty folder would run the loop zero times and pass, so a minimum number of looks is
    // required.
    EXPECT_GE(looks, 3);
}

}  // namespace
}  // namespace dl
