// Window tests: the widgets drawn over the frame under Xvfb; skipped with no display.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DrawProbe.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Picture.h"
#include "platform/render/Window.h"
#include "platform/ui/draw/UiRenderer.h"

namespace dl {
namespace {

// Hidden, as the tests read pixels back instead of looking at a screen, and without vsync, so
// frames need not wait for a display refresh. A window that failed to open is still returned, so
// callers check isOpen before using it.
std::unique_ptr<Window> openWindow(int w, int h) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.vsync = false;
    return std::make_unique<Window>(o);
}

// The layer is made from both the world and the window, so TearDown drops it while both still
// exist. The member order agrees with this, since members are destroyed last to first.
struct UiWindow : ::testing::Test {
    std::unique_ptr<Window> window;
    World world;
    std::unique_ptr<UiLayer> layer;
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still runs with a null layer,
        // which reset allows.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
        window = openWindow(640, 360);  // a third of the reference size
        ASSERT_TRUE(window->isOpen()) << window->error();
        layer = std::make_unique<UiLayer>(world, *window);
        ASSERT_TRUE(layer->ok());
        probe::build(world);
    }
    void TearDown() override { layer.reset(); }
    // Runs one frame and returns its pixels. Events are pumped before the world advances so that a
    // queued click or key counts in this same frame, and the clear comes before the overlays
    // because it would wipe them. background is a grey level from 0 to 1.
    PixelImage frame(float background = 0) {
        window->pumpEvents(&world);
        world.advanceFrame(1.0f / 60);
        window->bindFrameBuffer();
        glClearColor(background, background, background, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        window->drawOverlays();
        return window->readPixels();
    }
    // Queues one press or release at a place in window pixels; it takes effect when the next
    // frame() pumps events. SDL copies the event, so the local one may go out of scope.
    void click(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(window->sdlWindow());
        SDL_PushEvent(&e);
    }
    // The pressed colour (0, 1, 0) reads near (0, 255, 0). The resting grey of 0.2 reads near 51
    // in each channel and fails on green.
    static bool green(const unsigned char* p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; }
};

TEST_F(UiWindow, AClickOnTheButtonDrawsItPressedWhereItIsLaidOut) {
    // The button's centre, (1650, 850) in reference pixels, is (550, 283) in this window.
    PixelImage img = frame();
    EXPECT_FALSE(green(img.pixel(550, 283)));
    click(SDL_MOUSEBUTTONDOWN, 550, 300);  // off the icon, on the button's face
    img = frame();
    EXPECT_TRUE(probe::pressed(world));
    // (520, 320) is (1560, 960) in reference pixels, on the button's face. (490, 220) is (1470,
    // 660), just beyond its top left corner.
    EXPECT_TRUE(green(img.pixel(520, 320)));
    EXPECT_FALSE(green(img.pixel(490, 220))) << "outside the button";
    // The release comes away from the button and must still end the press.
    click(SDL_MOUSEBUTTONUP, 100, 100);
    img = frame();
    EXPECT_FALSE(probe::pressed(world));
    EXPECT_FALSE(green(img.pixel(520, 320)));
}

TEST_F(UiWindow, TextIsDrawnInsideItsRectangle) {
    const PixelImage img = frame();
    int inside = 0, outside = 0;
    // Stops at 450, short of the button that starts at 500, so that only the text can be counted.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < 450; ++x) {
            const unsigned char* p = img.pixel(x, y);
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
            // (200, 100)-(900, 300) reference is (67, 33)-(300, 100) here; the glyphs' shadow aside.
            if (x >= 60 && x <= 305 && y >= 28 && y <= 105) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 500) << "HELLO should cover a good part of its box";
    EXPECT_EQ(outside, 0);
}

// On white, the white HELLO shows only by its shadow, which fades with the text.
TEST_F(UiWindow, AFadedTextTakesItsShadowWithIt) {
    // Counts darkened pixels in the text's box. At alpha 1 the shadow must give more than 100; at
    // alpha 0 even one would mean that the shadow ignored the text's alpha.
    const auto shaded = [&](float alpha) {
        probe::setHelloAlpha(world, alpha);
        const PixelImage img = frame(1);
        int dark = 0;
        for (int y = 28; y <= 105; ++y)
            for (int x = 60; x <= 305; ++x) dark += img.pixel(x, y)[0] < 200;
        return dark;
    };
    EXPECT_GT(shaded(1), 100);
    EXPECT_EQ(shaded(0), 0);
}

TEST_F(UiWindow, ATextDrawsNoMoreThanItsVisibleLines) {
    // Counts the pixel rows that hold a near white pixel, leaving each row at its first hit, so
    // the result follows the height of the drawn lines and not their width.
    const auto litRows = [&](int maxLines) {
        probe::setHello(world, "HELLO\nHELLO\nHELLO", maxLines);
        const PixelImage img = frame();
        int rows = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 60; x < 305; ++x) {
                const unsigned char* p = img.pixel(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                    ++rows;
                    break;
                }
            }
        return rows;
    };
    // A limit of 0 means no limit. If all three lines light 30 rows, three times the one-line
    // count must be within 4.5 of 30, so one line may light 9 to 11.
    const int all = litRows(0), one = litRows(1), two = litRows(2);
    EXPECT_GT(all, 0);
    EXPECT_EQ(litRows(3), all);
    EXPECT_NEAR(one * 3.0, all, all * 0.15);
    EXPECT_NEAR(two * 3.0, all * 2.0, all * 0.15);
}

// Six lines, each its own colour, in a box four tall, every line ended by "\n" as a chat log is.
TEST_F(UiWindow, ALogWindowDrawsItsNewestLinesAtTheBottomInsideItsBox) {
    static const char* const colours[] = {"ff0000", "00ff00", "0000ff", "ffff00", "ff00ff", "00ffff"};
    std::string log;
    for (const char* c : colours) log += std::string("<color=#") + c + "><b>MMMM</b></color>\n";
    // The line a pixel's full colour belongs to; -1 for black, white or a blend at a glyph's edge.
    const auto which = [](const unsigned char* p) {
        // Compares each channel with the first hex digit of its pair: f wants more than 180, 0
        // wants less than 70. A pixel of (250, 240, 10) fails ff0000 on green and matches ffff00,
        // giving 3. The resting button's grey, near 51, matches none, so scanning the whole window
        // is fine.
        for (int i = 0; i < 6; ++i) {
            bool match = true;
            for (int k = 0; k < 3; ++k) match = match && (colours[i][2 * k] == 'f' ? p[k] > 180 : p[k] < 70);
            if (match) return i;
        }
        return -1;
    };
    const struct {
        int maxLines;
        int first;  // the oldest line drawn; the rest down to the sixth follow it
    } cases[] = {{0, 2}, {80, 2}, {2, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLines);
        probe::setHello(world, log.c_str(), c.maxLines, true);
        const PixelImage img = frame();
        int lit[6] = {}, outside = 0;
        double rowSum[6] = {};
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const int i = which(img.pixel(x, y));
                if (i < 0) continue;
                // (200, 100)-(900, 300) reference is (67, 33)-(300, 100) here.
                if (x < 60 || x > 305 || y < 28 || y > 105) ++outside;
                ++lit[i];
                rowSum[i] += y;
            }
        EXPECT_EQ(outside, 0);
        for (int i = 0; i < 6; ++i) {
            if (i < c.first) {
                EXPECT_EQ(lit[i], 0) << "line " << i + 1 << " should have scrolled off";
            } else {
                EXPECT_GT(lit[i], 10) << "line " << i + 1 << " should be drawn";
            }
            // Only neighbours that were both drawn are compared, which also avoids dividing by
            // zero. y grows downwards, so a larger average row means lower on the screen.
            if (i > c.first && lit[i] && lit[i - 1]) {
                EXPECT_GT(rowSum[i] / lit[i], rowSum[i - 1] / lit[i - 1])
                    << "line " << i + 1 << " under the one before";
            }
        }
    }
}

// Counts the lit pixels within each rectangle buildGallery returned and wants more than a
// twentieth of its area. The button's 380 by 160 is about 253 by 107 pixels here, some 27000, so
// about 1350 must be lit.
TEST(UiGallery, EveryWidgetKindDrawsInsideItsRectangle) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    auto owned = openWindow(1280, 720);
    Window& window = *owned;
    ASSERT_TRUE(window.isOpen()) << window.error();
    World world;
    // Declared after the window and the world it is made from, so it is destroyed before them.
    UiLayer layer(world, window);
    const auto placed = probe::buildGallery(world);
    world.advanceFrame(1.0f / 60);
    window.bindFrameBuffer();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window.drawOverlays();
    const PixelImage img = window.readPixels();
    // Setting DL_UI_GALLERY to a file path keeps the frame as a PNG to look at.
    if (const char* shot = std::getenv("DL_UI_GALLERY")) writePng(shot, img);
    const float s = 720.0f / 1080;
    for (const auto& p : placed) {
        int lit = 0, area = 0;
        for (int y = int(p.y * s); y < int((p.y + p.h) * s); ++y)
            for (int x = int(p.x * s); x < int((p.x + p.w) * s); ++x, ++area) {
                const unsigned char* px = img.pixel(x, y);
                if (px[0] + px[1] + px[2] > 60) ++lit;
            }
        EXPECT_GT(lit, area / 20) << p.name << " drew (almost) nothing";
    }
}

TEST(UiGallery, AMenuKeyRingsTheFocusedWidget) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    auto owned = openWindow(1280, 720);
    Window& window = *owned;
    ASSERT_TRUE(window.isOpen()) << window.error();
    World world;
    UiLayer layer(world, window);
    probe::buildGallery(world);  // the button, top left, at reference (80, 80)-(460, 240)
    const auto draw = [&] {
        window.pumpEvents(&world);
        world.advanceFrame(1.0f / 60);
        window.bindFrameBuffer();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        window.drawOverlays();
        return window.readPixels();
    };
    // Just outside the button's left edge, halfway down, where the ring runs.
    const auto ringLit = [](const PixelImage& img) {
        // The button's left edge is at 80 * 2 / 3 = 53 and its middle row at 160 * 2 / 3 = 106.
        // Ten columns are searched so that the ring's exact distance and width do not matter.
        int lit = 0;
        for (int x = 42; x <= 51; ++x) {
            const unsigned char* p = img.pixel(x, 106);
            if (p[0] + p[1] + p[2] > 300) ++lit;
        }
        return lit > 0;
    };
    // A frame without the ring comes first, so that a lit one afterwards must come from the key.
    EXPECT_FALSE(ringLit(draw()));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_DOWN;
    SDL_PushEvent(&e);
    // The same event is reused for the release, as SDL copied the first one when it was pushed.
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    EXPECT_TRUE(ringLit(draw())) << "the first menu key shows the focus on the top left item";
}

TEST_F(UiWindow, HKeyTogglesTheHelpOverlay) {
    // probe::build bound H to the help entry. The key going down is enough to open the overlay; no
    // release is sent.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_h;
    SDL_PushEvent(&e);
    PixelImage img = frame();
    EXPECT_TRUE(probe::helpVisible(world));
    // The overlay dims the frame and draws its panel over the middle.
    const unsigned char* mid = img.pixel(320, 180);
    EXPECT_LT(mid[0] + mid[1] + mid[2], 3 * 200);
    if (const char* shot = std::getenv("DL_UI_SHOT")) window->saveScreenshot(shot);
}

// A 2:1 picture in a square: its middle half fills the square (cropped, not squeezed), and a
// file that cannot be read draws nothing and is said once.
TEST(UiPicture, FillsItsSquareCroppedAndAnUnreadableFileDrawsNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "bands.png", missing = dir + "no-such-picture.png";
    PixelImage bands;  // green, red, red, blue quarters
    bands.width = 200;
    bands.height = 100;
    const auto full = [](bool on) { return static_cast<unsigned char>(on ? 255 : 0); };
    for (int y = 0; y < bands.height; ++y)
        for (int x = 0; x < bands.width; ++x) {
            // Each quarter is 50 columns wide. Cropping to a square keeps columns 50 to 149, which
            // are all red, so red must reach both edges; a squeezed picture would show green at
            // the left and blue at the right.
            const int q = x / 50;
            bands.rgba.insert(bands.rgba.end(), {full(q == 1 || q == 2), full(q == 0), full(q == 3), 255});
        }
    ASSERT_TRUE(writePng(path, bands));
    // A file left there by an earlier run would make the missing picture readable.
    std::filesystem::remove(missing);

    auto owned = openWindow(1280, 720);
    Window& window = *owned;
    ASSERT_TRUE(window.isOpen()) << window.error();
    World world;
    UiLayer layer(world, window);
    probe::buildPictures(world, path.c_str(), missing.c_str());
    // Capturing starts before the first frame, as the complaint is expected while drawing.
    log::Capture log;
    PixelImage img;
    // Two frames are drawn because a message repeated every frame would otherwise look like one
    // said once.
    for (int i = 0; i < 2; ++i) {
        world.advanceFrame(1.0f / 60);
        window.bindFrameBuffer();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        window.drawOverlays();
        img = window.readPixels();
    }
    // The squares are (60, 60)-(420, 420) and (660, 60)-(1020, 420) in this window.
    for (int x : {66, 240, 414}) {
        const unsigned char* p = img.pixel(x, 240);
        EXPECT_TRUE(p[0] > 200 && p[1] < 60 && p[2] < 60)
            << "x " << x << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
    const unsigned char* outside = img.pixel(40, 240);
    EXPECT_LT(outside[0] + outside[1] + outside[2], 30) << "nothing beside the picture";
    for (int x : {700, 840, 1000}) {
        const unsigned char* p = img.pixel(x, 240);
        EXPECT_LT(p[0] + p[1] + p[2], 30) << "x " << x;
    }
    int said = 0;
    // Counts how often the missing file's path is in the log. Each search starts one past the last
    // hit, so the loop moves on and ends at npos.
    for (std::size_t at = log.text().find(missing); at != std::string::npos; at = log.text().find(missing, at + 1))
        ++said;
    EXPECT_EQ(said, 1) << log.text();
}

}  // namespace
}  // namespace dl
