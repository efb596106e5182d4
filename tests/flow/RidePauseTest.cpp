// The pause panel over the real offline ride.
#include <gtest/gtest.h>

#include <functional>

#include "content/GameSetup.h"
#include "flow/PauseMenu.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "support/Tap.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/Velocimetro.h"

namespace dl {
namespace {

// The real game world with the ride loaded. world is declared before ui because ui is installed
// into it during initialisation.
struct Ride {
    World world;
    UiSystem& ui = UiSystem::install(world);

    Ride() {
        // The flag is static and may still be set by an earlier test, so it is cleared before the
        // scene loads.
        PauseMenu::GameIsPaused = false;
        setupGameWorld(world);
        // The map has to be chosen before "Game" loads. The load itself needs the scenes that
        // setupGameWorld() put in place.
        profile::keys::mapacode.set(world.profile(), 5);
        ui.setScreenSize({1920, 1080});
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function and so
        // cannot be used in a constructor.
        EXPECT_TRUE(world.loadSceneNow("Game"));
    }
    // Found anew on each call, so it stays right after a restart has replaced the scene's objects.
    Velocimetro& speedometer() { return *world.findObjectOfType<Velocimetro>(); }
    Vec3 bodyPosition() { return speedometer().Personaje->transform().position(); }
    void seconds(float s) {
        // Rounded to whole 60ths of a second: 0.05 s is 3 frames and 2.2 s is 132.
        for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) world.advanceFrame(1.0f / 60);
    }
    // A key press: it reaches the HUD through the same path as a touch.
    void key(ui::Key k) {
        ui.keyDown(k);
        // The key is held for three frames and followed by three more, so the press and the
        // release are each seen by running frames before the caller looks at the result.
        seconds(0.05f);
        ui.keyUp(k);
        seconds(0.05f);
    }
};

TEST(RidePause, PhysicsStandsStillWhileTheSpeedometerGoesOnRefreshing) {
    Ride r;
    ASSERT_NE(r.world.findObjectOfType<MotoController>(), nullptr);
    // Held down right through the pause, so the body stands still because physics stopped and not
    // because the throttle was let go.
    r.ui.keyDown(ui::Key::Up);
    r.seconds(2.5f);
    ASSERT_GT(r.speedometer().speed, 1.0f) << "the throttle key should have moved the vehicle";
    r.key(ui::Key::Escape);
    ASSERT_TRUE(PauseMenu::GameIsPaused);
    ASSERT_EQ(r.world.time().timeScale, 0);

    const Vec3 at = r.bodyPosition();
    const double fixed = r.world.time().fixedTime;
    // The time at which the speedometer is next due. After 2.2 s of paused frames it must have
    // moved on by at least 2, which it could not do on scaled time.
    const double refreshDue = r.speedometer()._timer;
    r.seconds(2.2f);
    EXPECT_EQ(r.world.time().fixedTime, fixed) << "no physics step while paused";
    EXPECT_EQ(r.bodyPosition(), at);
    EXPECT_GE(r.speedometer()._timer, refreshDue + 2) << "the speedometer refreshes on real time";
    // The readout drops the fraction: a speed of 12.9 reads "12".
    EXPECT_EQ(r.speedometer().Speedvelociti->text, std::to_string(int(r.speedometer().speed)));

    // Let go before resuming; the speed the vehicle still carries is enough to move it in the half
    // second that follows.
    r.ui.keyUp(ui::Key::Up);
    r.key(ui::Key::Escape);  // Esc again resumes
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    r.seconds(0.5f);
    EXPECT_GT(r.world.time().fixedTime, fixed);
    EXPECT_NE(r.bodyPosition(), at);
}

// While the pause panel shows, only its own buttons are reachable: R and the pad's Back must not
// reload a crashed ride under it (that left time stopped, the flag set and no panel).
TEST(RidePause, RetryUnderThePausePanelIsOutOfReach) {
    struct Case {
        const char* name;
        std::function<void(Ride&)> retry;
    } cases[] = {
        {"R", [](Ride& r) { r.key(ui::Key::R); }},
        {"pad Back",
         [](Ride& r) {
             r.ui.padButtonDown(ui::PadButton::Back);
             r.seconds(0.05f);
             r.ui.padButtonUp(ui::PadButton::Back);
             r.seconds(0.05f);
         }},
    };
    for (const Case& c : cases) {
        Ride r;
        r.ui.keyDown(ui::Key::Up);
        r.seconds(2);
        r.ui.keyDown(ui::Key::Space);  // a wheelie held until the rider comes off
        Node* retry = r.world.find("retry");
        for (int i = 0; i < 300 && !retry; ++i, retry = r.world.find("retry")) r.seconds(1.0f / 60);
        ASSERT_NE(retry, nullptr) << c.name << ": the ride should have crashed";
        r.ui.keyUp(ui::Key::Space);
        r.ui.keyUp(ui::Key::Up);
        r.key(ui::Key::Escape);
        ASSERT_TRUE(PauseMenu::GameIsPaused) << c.name;
        const Vec3 at = r.bodyPosition();

        c.retry(r);
        EXPECT_TRUE(PauseMenu::GameIsPaused) << c.name;
        EXPECT_EQ(r.world.time().timeScale, 0) << c.name;
        ASSERT_NE(r.world.find("PausePanel"), nullptr) << c.name << ": the panel must still show";
        EXPECT_EQ(r.bodyPosition(), at) << c.name << ": the ride must not have been reloaded";

        r.key(ui::Key::Escape);  // resumed, R retries again
        r.key(ui::Key::R);
        EXPECT_FALSE(PauseMenu::GameIsPaused) << c.name;
        EXPECT_LT(glm::length(r.bodyPosition()), 1.0f) << c.name << ": retry starts afresh";
    }
}

// The ride's SETTINGS button and its panel lie under the pause panel like every other control:
// dimmed by it and out of a finger's reach until the ride resumes.
TEST(RidePause, TheRideSettingsAreUnderThePausePanel) {
    Ride r;
    r.seconds(0.1f);
    // This pointer is used until the end of the test, which works because the scene is never
    // reloaded in between.
    auto* settings = r.world.find("settings")->getComponent<Widget>();
    ASSERT_TRUE(r.ui.reachable(*settings));
    test::tap(r.world, "settings");
    Node* panel = r.world.find("SettingsPanel");
    ASSERT_NE(panel, nullptr) << "the button opens the panel";
    auto* quality = r.world.find("dropdownqua")->getComponent<Widget>();
    ASSERT_TRUE(r.ui.reachable(*quality));

    r.key(ui::Key::Escape);
    ASSERT_TRUE(PauseMenu::GameIsPaused);
    const Canvas* pause = UiSystem::canvasOf(*r.world.find("PausePanel")->getComponent<Widget>());
    for (const Widget* w : {settings, quality}) {
        EXPECT_FALSE(r.ui.reachable(*w)) << w->node().name();
        // A canvas with a higher sort order is drawn later, so a control stays dimmed only while
        // its canvas sorts below the pause panel's.
        EXPECT_LT(UiSystem::canvasOf(*w)->sortOrder, pause->sortOrder) << w->node().name() << " is drawn over the dim";
    }
    // The button toggles its panel, so had this tap got through, the open settings panel would
    // have closed.
    test::tap(r.world, "settings");
    EXPECT_TRUE(panel->activeSelf()) << "a tap on the dimmed button reaches the pause panel, not the button";

    r.key(ui::Key::Escape);
    test::tap(r.world, "settings");
    EXPECT_FALSE(panel->activeSelf()) << "resumed, the button closes the panel again";
}

// A throttle key or pad button held on through a crash and its retry drives the ride that comes
// back, whether retry reloads the ride (the full crash status) or puts the rider back on.
TEST(RidePause, AThrottleHeldThroughRetryDrivesTheNewRide) {
    struct Case {
        const char* kind;
        bool pad;
    } cases[] = {{"SMX", false}, {"SMX", true}, {"QUAD", false}};
    for (const Case& c : cases) {
        Ride r;
        profile::keys::numbie.set(r.world.profile(), c.kind);
        ASSERT_TRUE(r.world.loadSceneNow("Game"));
        c.pad ? r.ui.padButtonDown(ui::PadButton::RightShoulder) : r.ui.keyDown(ui::Key::Up);
        r.seconds(1.5f);
        ASSERT_GT(r.speedometer().speed, 1.0f) << c.kind;
        r.world.findObjectOfType<CrashStatus>()->dislodged = true;
        r.seconds(0.5f);
        ASSERT_NE(r.world.find("retry"), nullptr) << c.kind << ": the crash panel should show";
        r.key(ui::Key::R);
        r.seconds(1.5f);
        EXPECT_EQ(r.world.find("retry"), nullptr) << c.kind;
        auto* mc = r.world.findObjectOfType<MotoController>();
        ASSERT_NE(mc, nullptr);
        EXPECT_GT(mc->forward->buttonPressed, 0)
            << c.kind << (c.pad ? " pad" : " key") << ": the held throttle is let go";
        EXPECT_GT(r.speedometer().speed, 1.0f) << c.kind;
        c.pad ? r.ui.padButtonUp(ui::PadButton::RightShoulder) : r.ui.keyUp(ui::Key::Up);
        r.seconds(0.1f);
        EXPECT_EQ(mc->forward->buttonPressed, 0) << c.kind << ": letting go lets go";
    }
}

// While the ride's settings panel is open the ride stands as under the pause panel, and VIEW and
// pause stay clear of the panel and in reach; closing it, or a retry under it, lets the ride run.
TEST(RidePause, TheRideSettingsPanelHoldsTheRideClearOfViewAndPause) {
    Ride r;
    r.ui.keyDown(ui::Key::Up);
    r.seconds(1);
    test::tap(r.world, "settings");
    EXPECT_EQ(r.world.time().timeScale, 0);
    const Vec3 at = r.bodyPosition();
    r.seconds(0.5f);
    EXPECT_EQ(r.bodyPosition(), at) << "the ride moved under its settings";
    auto* panel = r.world.find("SettingsPanel")->getComponent<Widget>();
    const Vec2 area = r.ui.layoutSize(*UiSystem::canvasOf(*panel));
    const auto p = panel->rect(area);
    for (const char* name : {"view", "pause"}) {
        Node* n = r.world.find(name);
        ASSERT_NE(n, nullptr) << name;
        auto* w = n->getComponent<Widget>();
        const auto q = w->rect(r.ui.layoutSize(*UiSystem::canvasOf(*w)));
        EXPECT_TRUE(q.x + q.w <= p.x || p.x + p.w <= q.x || q.y + q.h <= p.y || p.y + p.h <= q.y) << name;
        EXPECT_TRUE(r.ui.reachable(*w)) << name;
    }
    // Paused and resumed over it: still held until the panel closes.
    r.key(ui::Key::Escape);
    r.key(ui::Key::Escape);
    ASSERT_FALSE(PauseMenu::GameIsPaused);
    r.seconds(0.1f);
    EXPECT_EQ(r.world.time().timeScale, 0);
    test::tap(r.world, "closesettings");
    EXPECT_EQ(r.world.time().timeScale, 1);
    r.seconds(0.2f);
    EXPECT_NE(r.bodyPosition(), at);

    test::tap(r.world, "settings");
    r.world.findObjectOfType<CrashStatus>()->dislodged = true;
    r.seconds(0.3f);
    ASSERT_EQ(r.world.time().timeScale, 0);
    test::tap(r.world, "retry");
    r.seconds(0.1f);
    EXPECT_EQ(r.world.time().timeScale, 1) << "the new ride runs";
    EXPECT_EQ(r.world.find("SettingsPanel"), nullptr);
}

TEST(RidePause, RestartFromThePanelIsAFreshRideAtNormalTime) {
    Ride r;
    r.ui.keyDown(ui::Key::Up);
    r.seconds(2.5f);
    r.ui.keyUp(ui::Key::Up);
    const Vec3 start{0, 0, 0};
    // Makes sure the vehicle has left the start by more than the 1.0 allowed below; otherwise
    // being back at the start would prove nothing.
    ASSERT_GT(glm::length(r.bodyPosition() - start), 1.0f);
    r.key(ui::Key::Escape);
    ASSERT_EQ(r.world.time().timeScale, 0);

    test::tap(r.world, "restart");
    EXPECT_EQ(r.world.sceneName(), "Game");
    EXPECT_EQ(r.world.time().timeScale, 1);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_EQ(r.world.find("PausePanel"), nullptr);
    EXPECT_LT(glm::length(r.bodyPosition() - start), 1.0f) << "the vehicle is back at the start";
    // The new vehicle must not inherit the forward speed of the old one.
    EXPECT_LT(r.speedometer().Personaje->velocity().z, 1.0f);
    // Read again after the restart, as the clock may have started over with the new scene. Its
    // advance shows that physics runs again.
    const double fixed = r.world.time().fixedTime;
    r.seconds(0.2f);
    EXPECT_GT(r.world.time().fixedTime, fixed);
}

}  // namespace
}  // namespace dl
