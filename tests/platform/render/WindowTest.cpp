// Window tests: the real renderer under Xvfb (CI runs them with xvfb-run); skipped with no display.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/WindowDisplay.h"
#include "showcase/ShowcaseScene.h"
#include "support/FrameCheck.h"

namespace dl {
namespace {

// Gives each test an open window of its own. The worlds are locals of the test bodies, so a world
// and the renderer installed in it are gone before the fixture lets go of the window they draw to.
struct WindowFixture : ::testing::Test {
    std::unique_ptr<Window> window;
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the tests can
        // use `window` without checking it.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
        window = std::make_unique<Window>(WindowOptions::offscreen(640, 360));
        ASSERT_TRUE(window->isOpen()) << window->error();
    }
    // The renderer, and a camera 3 m before the origin looking at it over black.
    void blackStage(World& world) {
        installRenderer(world, *window);
        Node* cam = world.createRoot("Camera");
        cam->transform().setPosition({0, 0, -3});
        // Over black, brightness in the picture can only come from what the test has put there.
        cam->addComponent<Camera>()->clearColor = {0, 0, 0, 1};
    }
};

TEST_F(WindowFixture, DrawsTheShowcaseWithTheBikeInTheMiddle) {
    World world;
    registerShowcaseScene(world);
    Renderer* r = installRenderer(world, *window);
    ASSERT_TRUE(r->ok());
    ASSERT_TRUE(world.loadSceneNow(kShowcaseScene));
    Node* bike = world.find("Bike");
    ASSERT_NE(bike, nullptr);
    // The test advances no frame itself, so this has to come before the statistics and pixels
    // below are read.
    FrameCheck check = checkSubjectInFrame(world, *window, *bike, 3);
    EXPECT_TRUE(check.notBlank) << check.describe();
    EXPECT_TRUE(check.subjectNearCentre) << check.describe();
    EXPECT_GT(r->stats().drawCalls, 10);
    EXPECT_GT(r->stats().shadowDrawCalls, 10);
    EXPECT_EQ(r->stats().labels, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Sky on top, ground below: the rows are the right way up.
    PixelImage img = window->readPixels();
    // Row 0 is the top of the picture. Bytes 0, 1 and 2 of a pixel are red, green and blue, so the
    // sky is told by more blue than red and the ground by more green than blue.
    const unsigned char* top = img.pixel(img.width / 2, 2);
    const unsigned char* bottom = img.pixel(img.width / 2, img.height - 3);
    EXPECT_GT(top[2], top[0]) << "the top of the picture should be sky";
    EXPECT_GT(bottom[1], bottom[2]) << "the bottom should be grass or dirt";
}

TEST_F(WindowFixture, ScreenshotIsAReadablePngOfTheFrame) {
    World world;
    registerShowcaseScene(world);
    installRenderer(world, *window);
    ASSERT_TRUE(world.loadSceneNow(kShowcaseScene));
    bool overlayRan = false;
    int id = window->addOverlay([&] {
        overlayRan = true;
        // Overlays draw over the scene before the screenshot: a red square in the top left.
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom, so y = 340 puts the 20 pixel square against the top edge
        // of a window 360 high.
        glScissor(0, 360 - 20, 20, 20);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left on, the scissor would confine later drawing and clearing to the square.
        glDisable(GL_SCISSOR_TEST);
    });
    world.advanceFrame(1.f / 60);
    window->drawOverlays();
    EXPECT_TRUE(overlayRan);
    // The process id keeps test runs going on at the same time from writing to one file.
    auto path = std::filesystem::temp_directory_path() / ("dl_window_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->saveScreenshot(path.string()));
    // The overlay refers to a local of this test, so it must not outlive the test body.
    window->removeOverlay(id);

    png_image png;
    // libpng's simplified reader wants the struct zeroed and its version set before the first
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str()));
    // Set after the header has been read and before the size is computed: it asks for four bytes a
    // pixel whatever the file holds, and PNG_IMAGE_SIZE depends on it.
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, px.data(), 0, nullptr));
    std::filesystem::remove(path);
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 360u);
    // Pixel (5, 5) is at (5 × 640 + 5) × 4 = byte 12820, well inside the red square. It would be
    // scene instead if the file were upside down.
    const unsigned char* corner = &px[(5 * 640 + 5) * 4];
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
}

TEST_F(WindowFixture, ListenersSeeEventsAndQuitReachesTheWorld) {
    World world;
    std::vector<Uint32> seen;
    // A listener that returns true takes the event: neither the listeners added after it nor the
    // window's own keys get to see it.
    int first = window->addEventListener([&](const SDL_Event& e) {
        seen.push_back(e.type);
        return e.type == SDL_KEYDOWN;  // takes the keys
    });
    int keysReachedSecond = 0;
    window->addEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) ++keysReachedSecond;
        return false;
    });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // F11 is the key the window itself answers by toggling fullscreen, which shows whether taking
    // an event also stops that.
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // One call handles both queued events, and the quit ends up as a request on the world passed
    // in.
    window->pumpEvents(&world);
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_KEYDOWN)), seen.end());
    EXPECT_EQ(keysReachedSecond, 0);
    EXPECT_FALSE(window->fullscreen()) << "a consumed F11 must not toggle fullscreen";
    EXPECT_TRUE(world.quitRequested());
    window->removeEventListener(first);
}

TEST_F(WindowFixture, AResizedWindowRendersAndShootsAtItsNewSize) {
    World world;
    registerShowcaseScene(world);
    installRenderer(world, *window);
    ASSERT_TRUE(world.loadSceneNow(kShowcaseScene));
    world.advanceFrame(1.f / 60);
    SDL_SetWindowSize(window->sdlWindow(), 480, 270);
    // The X server resizes in its own time, so the test pumps events up to five times, 20 ms
    // apart, until the new width arrives.
    for (int i = 0; i < 5 && window->drawableSize().width != 480; ++i) {
        SDL_Delay(20);
        window->pumpEvents(&world);
    }
    if (window->drawableSize().width != 480) GTEST_SKIP() << "the X server kept the old size";
    world.advanceFrame(1.f / 60);
    PixelImage img = window->readPixels();
    EXPECT_EQ(img.width, 480);
    EXPECT_EQ(img.height, 270);
    // The scene fills the new frame: sky at the top, no unrendered band at the bottom.
    EXPECT_GT(img.pixel(240, 2)[2], img.pixel(240, 2)[0]);
    // Row 267 of 270 is in the part that a picture still laid out for another height could leave
    // undrawn.
    EXPECT_GT(img.pixel(240, 267)[1], 40);
}

// The settings' display choice over a real window: the display's sizes, a size applied at once, one
// beyond the display refused with the window left as it was, fullscreen and back.
TEST_F(WindowFixture, TheDisplayAppliesASizeAndRefusesOneBeyondTheScreen) {
    World world;
    WindowDisplay& display = WindowDisplay::install(world, *window);
    // Code that asks the world for its display settings must get this very object, not a second
    // one with its own state.
    EXPECT_EQ(&DisplaySettings::of(world), &display);
    const auto sizes = display.windowSizes();
    ASSERT_FALSE(sizes.empty());
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), WindowSize{640, 360}), sizes.end()) << "its own size";
    // Widest first, which the refusal below relies on: front() is the widest size, so 1000 more
    // exceeds the whole list.
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_GE(sizes[i - 1].width, sizes[i].width);
    EXPECT_EQ(display.mode(), (DisplayMode{false, {640, 360}}));

    if (!display.apply({false, {480, 270}})) GTEST_SKIP() << "the X server kept the old size";
    EXPECT_EQ(display.mode(), (DisplayMode{false, {480, 270}}));
    EXPECT_EQ(window->size().width, 480);

    // The capture has to exist before the refused call to catch what that call logs.
    log::Capture log;
    EXPECT_FALSE(display.apply({false, {sizes.front().width + 1000, 300}}));
    EXPECT_EQ(display.mode(), (DisplayMode{false, {480, 270}}));
    EXPECT_TRUE(log.contains("larger than the display's")) << log.text();
    EXPECT_TRUE(log.contains("a 480 \u00d7 270 window stays")) << log.text();

    // Fullscreen may be refused on some servers, and then the checks inside are left out. The last
    // check covers both paths: the window ends at 480 × 270 either way.
    if (display.apply({true, {480, 270}})) {
        EXPECT_TRUE(display.mode().fullscreen);
        EXPECT_TRUE(window->fullscreen());
        ASSERT_TRUE(display.apply({false, {480, 270}}));
        EXPECT_FALSE(window->fullscreen());
    }
    EXPECT_EQ(display.mode(), (DisplayMode{false, {480, 270}}));
}

TEST_F(WindowFixture, WithoutACameraTheFrameIsClearedNotGarbage) {
    World world;
    Renderer* r = installRenderer(world, *window);
    world.createRoot("Empty");
    world.advanceFrame(1.f / 60);
    EXPECT_FALSE(r->stats().hadCamera);
    PixelImage img = window->readPixels();
    ASSERT_EQ(img.width, 640);
    // The middle pixel must be dark, as a cleared frame is; leftovers in the buffer could have a
    // different brightness.
    EXPECT_LT(img.pixel(320, 180)[0], 40);
}

TEST_F(WindowFixture, EachSubMeshDrawsWithItsOwnMaterial) {
    World world;
    blackStage(world);
    world.createRoot("Sun")->addComponent<Light>();
    // Left block the first material, right block the second, one mesh.
    auto block = Mesh::box({0.8f, 0.8f, 0.8f});
    // The last value of a piece is its sub-mesh, and that number picks the entry in
    // sharedMaterials: 0 is the red one given on creation, 1 the blue one added after it.
    MeshPtr merged = mergeMeshes({{block, glm::translate(Mat4(1.0f), Vec3(-0.6f, 0, 0)), 0},
                                  {block, glm::translate(Mat4(1.0f), Vec3(0.6f, 0, 0)), 1}},
                                 "pair");
    auto* r = world.createRoot("Pair")->addComponent<MeshRenderer>(merged,
                                                                   std::make_shared<Material>("red", Vec4(1, 0, 0, 1)));
    r->sharedMaterials.push_back(std::make_shared<Material>("blue", Vec4(0, 0, 1, 1)));
    world.advanceFrame(1.f / 60);
    PixelImage img = window->readPixels();
    // Left is -x: the left half of the picture.
    const unsigned char* left = img.pixel(img.width / 2 - 90, img.height / 2);
    // Equally far right of the middle as the other sample is left of it, so swapped materials
    // would fail both checks.
    const unsigned char* right = img.pixel(img.width / 2 + 90, img.height / 2);
    EXPECT_GT(left[0], left[2] + 40) << "the first sub-mesh should be red";
    EXPECT_GT(right[2], right[0] + 40) << "the second sub-mesh should be blue";
}

// The lights after the sun light unshadowed: a directional one everywhere it faces, a point light
// only within its range and most near it. A wall the sun lights from behind shows only them.
TEST_F(WindowFixture, LightsAfterTheSunAddTheirLightAndAPointLightFadesOutAtItsRange) {
    World world;
    blackStage(world);
    Node* sun = world.createRoot("Sun");
    // Turned half round, the sun shines towards -z and lights the side of the wall the camera, at
    // z = -3, cannot see.
    sun->transform().setRotation(quatFromEuler(0, 180, 0));  // shines at the wall's back
    sun->addComponent<Light>();
    world.createRoot("Wall")->addComponent<MeshRenderer>(Mesh::box({6, 4, 0.1f}),
                                                         std::make_shared<Material>("grey", Vec4(0.6f, 0.6f, 0.6f, 1)));
    Node* extra = world.createRoot("Extra");
    auto* light = extra->addComponent<Light>();
    light->shadows = false;
    // Draws a new frame on each call, so a change to the light shows in the next value. The result
    // is the sum of three channels, 0 to 765; the margin of 60 below is thus 20 a channel.
    auto luma = [&](int x) {
        world.advanceFrame(1.f / 60);
        PixelImage img = window->readPixels();
        const unsigned char* p = img.pixel(x, img.height / 2);
        return int(p[0]) + p[1] + p[2];
    };
    const int left = 160, right = 480;
    extra->setActive(false);
    // The baseline is taken with the extra light off, and the later values are compared with it.
    const int sunOnly = luma(left);
    extra->setActive(true);
    EXPECT_GT(luma(left), sunOnly + 60) << "a directional light facing the wall";
    // A point light 0.5 m before the wall's left half, reaching 2 m.
    light->range = 2;
    // Setting a range has made this a point light. The wall's near face is at z = -0.05, so the
    // light is 0.45 m from it: inside a range of 2, but outside the 0.3 tried at the end.
    extra->transform().setPosition({-1.5f, 0, -0.5f});
    const int near = luma(left), far = luma(right);
    EXPECT_GT(near, sunOnly + 60);
    // Column 480 mirrors column 160 about the middle, on the half of the wall away from the light.
    // The slack of 6 allows 2 a channel for rounding.
    EXPECT_LE(far, sunOnly + 6) << "beyond its range a point light adds nothing";
    light->range = 0.3f;
    EXPECT_LE(luma(left), sunOnly + 6) << "a range short of the wall";
}

}  // namespace
}  // namespace dl
