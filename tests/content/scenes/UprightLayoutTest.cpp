// The menu, the garage, the settings, the shop and the ride on a phone held upright (720 × 1280):
// every control inside the screen and clear of the others, and the ride's throttle, brake and
// steering under the thumbs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameSetup.h"
#include "content/common/UiBuild.h"
#include "content/scenes/UprightLayout.h"
#include "flow/PauseMenu.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Text.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MotoController.h"
#include "support/Tap.h"

namespace dl {
namespace {

constexpr Vec2 kPhone{720, 1280};

struct Shown {
    std::string name;
    Widget::Rect r;  // screen pixels
};

struct Upright : ::testing::Test {
    World world;
    UiSystem& ui = UiSystem::install(world);

    void SetUp() override {
        PauseMenu::GameIsPaused = false;
        setupGameWorld(world);
        ui.setScreenSize(kPhone);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.advanceFrame(1.0f / 60);
    }
    // Controls a page lies over, which no finger reaches while it shows.
    std::function<bool(const Widget&)> covered = [](const Widget&) { return false; };
    // The controls a finger could press now, where they are drawn.
    std::vector<Shown> controls() {
        std::vector<Shown> out;
        for (Canvas* c : ui.canvases())
            for (Widget* w : ui.widgetsIn(*c)) {
                if (!w->isActiveAndEnabled() || !(UiSystem::focusable(*w) || w->kind() == Widget::Kind::Joystick) ||
                    covered(*w))
                    continue;
                Widget::Rect r = w->rect(ui.layoutSize(*c));
                const float s = ui.scale(*c);
                out.push_back({w->node().name(), {r.x * s, r.y * s, r.w * s, r.h * s}});
            }
        return out;
    }
    static bool apart(const Widget::Rect& a, const Widget::Rect& b) {
        return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    }
    // Taps `button`, and once `shown` is up checks the screen it opened.
    void tapAndExpectLaidOut(const char* button, int n, const char* shown, const char* screen) {
        test::tap(world, button);
        frames(n);
        ASSERT_NE(find(shown), nullptr) << screen;
        expectLaidOut(screen);
    }
    void expectLaidOut(const char* screen) {
        const std::vector<Shown> shown = controls();
        ASSERT_FALSE(shown.empty()) << screen;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Widget::Rect& a = shown[i].r;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= ui.screenSize().x && a.y + a.h <= ui.screenSize().y)
                << screen << ": " << shown[i].name << " leaves the screen at " << a.x << "," << a.y << " " << a.w << "x"
                << a.h;
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_TRUE(apart(a, shown[j].r)) << screen << ": " << shown[i].name << " overlaps " << shown[j].name;
        }
    }
    void expectFingerSized(const char* screen) {
        for (const Shown& s : controls())
            EXPECT_TRUE(s.r.w >= 40 && s.r.h >= 40) << screen << ": " << s.name << " is " << s.r.w << "x" << s.r.h;
    }
    const Shown* find(const std::string& name) {
        static std::vector<Shown> last;
        last = controls();
        for (const Shown& s : last)
            if (s.name == name) return &s;
        return nullptr;
    }
};

TEST_F(Upright, MenuAndGarageButtonsFitApartInTheBottomHalf) {
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    frames(2);
    expectLaidOut("menu");
    // The title stays up top; every button of the main panel comes down under the thumbs.
    for (const Shown& s : controls()) EXPECT_GE(s.r.y, kPhone.y / 2) << "menu: " << s.name;

    tapAndExpectLaidOut("garage", 30, "closegarage", "garage, vehicle");
    tapAndExpectLaidOut("ridertab", 30, "setup", "garage, rider");
}

// The settings panel and each of its pages: every control on screen, apart, big enough for a finger,
// and every text readable (shrunk from landscape the rows came out 11 px tall).
TEST_F(Upright, SettingsPagesFitApartAtAFingersSize) {
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    frames(2);
    tapAndExpectLaidOut("settings", 2, "closeconf", "settings, general");
    Node* panel = world.find("SettingsPanel");
    ASSERT_NE(panel, nullptr);
    // The general page's rows stay under the other pages, which take their touches.
    covered = [panel](const Widget& w) {
        const std::string& name = w.node().name();
        return w.node().parent() == panel && !(name.size() > 3 && name.ends_with("tab"));
    };
    for (const char* tab : {"controlstab", "displaytab", "soundtab", "generaltab"}) {
        SCOPED_TRACE(tab);
        if (std::string_view(tab) == "generaltab") covered = [](const Widget&) { return false; };
        test::tap(world, tab);
        frames(2);
        expectLaidOut(tab);
        expectFingerSized(tab);
        const Canvas& c = *UiSystem::canvasOf(*panel->getComponent<Widget>());
        const auto inPanel = [panel](const Node* n) {
            while (n && n != panel) n = n->parent();
            return n == panel;
        };
        for (Widget* w : ui.widgetsIn(c)) {
            if (w->kind() == Widget::Kind::Text && w->isActiveAndEnabled() && inPanel(&w->node())) {
                EXPECT_GE(static_cast<Text*>(w)->fontSize * ui.scale(c), 18) << w->node().name();
            }
        }
    }
}

// The shop, and the prize wheel's window over it, the same way.
TEST_F(Upright, ShopAndWheelFitApartAtAFingersSize) {
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    frames(2);
    tapAndExpectLaidOut("shop", 2, "closeshop", "shop");
    expectFingerSized("shop");
    Node* shop = world.find("ShopPanel");
    ASSERT_NE(shop, nullptr);
    // The wheel's window covers the offers and takes their touches.
    covered = [shop](const Widget& w) { return w.node().parent() == shop; };
    tapAndExpectLaidOut("spin", 2, "closewheel", "wheel");
    expectFingerSized("wheel");
}

TEST_F(Upright, RideControlsFitApartAndSteeringThrottleBrakeSitLow) {
    profile::keys::mapacode.set(world.profile(), 1);
    ASSERT_TRUE(world.loadSceneNow("Game"));
    frames(2);
    expectLaidOut("ride");
    for (const char* name : {"forward", "backward", "left", "right"}) {
        const Shown* s = find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GE(s->r.y, kPhone.y / 2) << name;
    }
    test::tap(world, "pause");
    frames(2);
    ASSERT_TRUE(PauseMenu::GameIsPaused);
    // The way back's button too, inside the frame with the others and apart from them.
    const Widget* frame = world.find("PauseCanvas")->findPath("PausePanel/Frame")->getComponent<Widget>();
    const Canvas& pc = *UiSystem::canvasOf(*frame);
    const Widget::Rect f = frame->rect(ui.layoutSize(pc));
    const float fs = ui.scale(pc);
    std::vector<Shown> entries;
    for (const char* name : {"resume", "totrack", "restart", "menu", "quit"}) {
        const Shown* s = find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GE(s->r.y, kPhone.y / 2) << "pause: " << name;
        EXPECT_TRUE(s->r.y >= f.y * fs && s->r.y + s->r.h <= (f.y + f.h) * fs) << "pause: " << name << " off the frame";
        for (const Shown& e : entries) EXPECT_TRUE(apart(e.r, s->r)) << "pause: " << e.name << " overlaps " << name;
        entries.push_back(*s);
    }
    PauseMenu::GameIsPaused = false;
}

// The crash panel, its REPLAY, and SKIP while the replay plays, clear of the top buttons, the trick
// row and the riding controls, upright and on the desktop's windows (upright REPLAY, under the
// panel, once sat on trick A; in landscape the panel's corner lay over TO START).
TEST_F(Upright, CrashPanelReplayAndSkipFitApartFromTheRideControls) {
    for (Vec2 screen : {kPhone, Vec2{1280, 720}, Vec2{800, 600}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        ui.setScreenSize(screen);
        profile::keys::mapacode.set(world.profile(), 1);
        ASSERT_TRUE(world.loadSceneNow("Game"));
        frames(60);
        world.findObjectOfType<MotoController>()->node().root()->getComponent<CrashStatus>()->crash("test");
        frames(30);
        ASSERT_NE(find("replay"), nullptr);
        // The panel itself is no control, but nothing may lie under it.
        const Widget* panel = world.find("CrashPanel")->getComponent<Widget>();
        const Canvas& c = *UiSystem::canvasOf(*panel);
        const Widget::Rect p = panel->rect(ui.layoutSize(c));
        const float s = ui.scale(c);
        for (const Shown& w : controls()) {
            if (w.name == "retry" || w.name == "replay") continue;
            EXPECT_TRUE(apart({p.x * s, p.y * s, p.w * s, p.h * s}, w.r)) << "the crash panel covers " << w.name;
        }
        expectLaidOut("crash");
        tapAndExpectLaidOut("replay", 2, "skipreplay", "replay");
    }
}

// On a circuit the score and combo, the lap, best-lap and ghost gap lines stay apart from each
// other and from every control (the gap line once kept its landscape place, over the lap line,
// and the combo its own, over VIEW).
TEST_F(Upright, TopLinesStayApartFromEachOtherAndTheControls) {
    profile::keys::mapacode.set(world.profile(), 5);
    ASSERT_TRUE(world.loadSceneNow("Game"));
    frames(2);
    std::vector<Shown> lines;
    for (const char* name : {"scoreTotal", "scoreCombo", "laptime", "bestlap", "ghostgap"}) {
        Node* n = world.find(name);
        ASSERT_NE(n, nullptr) << name;
        auto* t = n->getComponent<Text>();
        ASSERT_NE(t, nullptr) << name;
        const Canvas& c = *UiSystem::canvasOf(*t);
        const Widget::Rect r = t->rect(ui.layoutSize(c));
        const float s = ui.scale(c);
        // The band one line of its size takes, centred in its box.
        lines.push_back({name, {r.x * s, (r.y + (r.h - t->fontSize) / 2) * s, r.w * s, t->fontSize * s}});
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            EXPECT_TRUE(apart(lines[i].r, lines[j].r)) << lines[i].name << " overlaps " << lines[j].name;
        for (const Shown& c : controls())
            EXPECT_TRUE(apart(lines[i].r, c.r)) << lines[i].name << " overlaps " << c.name;
    }
}

// A renamed node would silently drop its portrait placement: every path must name a widget.
TEST_F(Upright, EveryPortraitPlacementNamesAWidget) {
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    EXPECT_EQ(layOutMenuUpright(*world.find("MenuCanvas")), std::vector<std::string>{});
    profile::keys::mapacode.set(world.profile(), 1);
    ASSERT_TRUE(world.loadSceneNow("Game"));
    EXPECT_EQ(layOutPauseUpright(*world.find("PauseCanvas")), std::vector<std::string>{});
}

// A landscape window keeps the landscape placements and reference, untouched.
TEST_F(Upright, LandscapeKeepsItsLayout) {
    ui.setScreenSize({1280, 720});
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    Widget* play = world.find("Play")->getComponent<Widget>();
    const Canvas& c = *UiSystem::canvasOf(*play);
    EXPECT_EQ(ui.layoutSize(c), Vec2(1920, 1080));
    const Widget::Rect r = play->rect(ui.layoutSize(c));
    EXPECT_EQ(Vec2(r.x, r.y), Vec2(60, 430));
    ui.setScreenSize(kPhone);
    EXPECT_EQ(ui.layoutSize(c), uib::kPortraitReference);
    EXPECT_EQ(play->rect(ui.layoutSize(c)).y, 1120);
}

}  // namespace
}  // namespace dl
