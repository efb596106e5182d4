/*
 * Drives pausing, scene changes, the menu's Play and Quit buttons and the stored play mode against
 * a real World, with a counting probe where the ride would be. The tests that need scenes build a
 * Game, which loads "Game" in its constructor, then tap widgets or press keys and read the outcome
 * from the time scale, scene name, profile and quit flag. PauseMenu::GameIsPaused is static and
 * outlives a World, so it is cleared before a test relies on it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/common/ControlBindings.h"
#include "content/scenes/FlowScenes.h"
#include "flow/GoMenu.h"
#include "flow/OpenSceneManager.h"
#include "flow/PauseMenu.h"
#include "flow/ResetScene.h"
#include "flow/modojuego.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "support/Tap.h"

namespace dl {
namespace {

// Stands in for the ride: counts its physics steps and frame ticks.
class RideProbe : public Behaviour {
public:
    // Both start at zero with each new component, so a rebuilt scene shows as steps == 0.
    int steps = 0, ticks = 0;
    void physicsStep() override { ++steps; }
    void frameTick() override { ++ticks; }
};

// A World whose "Game" scene holds a RideProbe. The ui member is initialised from world, so it has
// to stay declared after it.
struct Game {
    World world;
    UiSystem& ui = UiSystem::install(world);
    // Runs of the "Game" builder: 1 once constructed, 2 after a restart, which tells a reload from
    // a mere resume.
    int builds = 0;

    Game() {
        // A test that ended while paused would otherwise hand its flag on to this one.
        PauseMenu::GameIsPaused = false;
        registerFlowScenes(world);
        // The builder captures this to count its runs, so a Game must stay where it was
        // constructed.
        world.registerScene("Game", [this](World& w) {
            ++builds;
            w.createRoot("Ride")->addComponent<RideProbe>();
        });
        ui.setScreenSize({1280, 720});
        ui.setBindings(gameBindings());
        world.loadSceneNow("Game");
    }
    // Looked up afresh on each call because a reload replaces the probe; needs the "Game" scene
    // loaded, as the pointer is dereferenced at once.
    RideProbe& ride() { return *world.findObjectOfType<RideProbe>(); }
    PauseMenu& pause() { return *world.findObjectOfType<PauseMenu>(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.advanceFrame(1.0f / 60);
    }
    void tap(const std::string& name) { test::tap(world, name); }
};

TEST(Pause, StopsPhysicsStepsWhileFrameTicksGoOn) {
    Game g;
    g.frame(30);
    ASSERT_GT(g.ride().steps, 0);
    g.tap("pause");
    EXPECT_TRUE(PauseMenu::GameIsPaused);
    EXPECT_EQ(g.world.time().timeScale, 0);
    EXPECT_TRUE(g.world.find("PausePanel"));

    // Taken after the tap, so steps made before the pause took hold do not count. The 60 frames
    // that follow must add 60 ticks and no step.
    const int steps = g.ride().steps, ticks = g.ride().ticks;
    g.frame(60);
    EXPECT_EQ(g.ride().steps, steps);
    EXPECT_EQ(g.ride().ticks, ticks + 60);

    g.ui.keyDown(ui::Key::Escape);  // Esc on the panel resumes
    g.ui.keyUp(ui::Key::Escape);
    g.frame(30);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_EQ(g.world.time().timeScale, 1);
    EXPECT_FALSE(g.world.find("PausePanel"));
    EXPECT_GT(g.ride().steps, steps);
}

TEST(Pause, RestartFromThePanelLoadsAFreshRideAtNormalTime) {
    Game g;
    g.frame(10);
    g.tap("pause");
    ASSERT_EQ(g.world.time().timeScale, 0);
    g.tap("restart");
    EXPECT_EQ(g.builds, 2);
    EXPECT_EQ(g.world.time().timeScale, 1);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_FALSE(g.world.find("PausePanel")) << "the fresh ride starts unpaused";
    // Has to come before the next frames, which give the new probe its first steps.
    EXPECT_EQ(g.ride().steps, 0);
    g.frame(10);
    EXPECT_GT(g.ride().steps, 0);
}

TEST(Pause, MenuFromThePanelLoadsTheMenuAtNormalTime) {
    Game g;
    g.tap("pause");
    g.tap("menu");
    EXPECT_EQ(g.world.sceneName(), "Menu");
    EXPECT_EQ(g.world.time().timeScale, 1);
    EXPECT_FALSE(g.world.find("pause")) << "the pause UI belongs to the ride only";
}

TEST(Pause, QuitLogsBeforeTheGameEnds) {
    Game g;
    // Starts true so that a line that is never logged fails the test just as one logged after the
    // quit request does.
    bool quitWhenLogged = true;
    const int sink = log::addSink([&](log::Level, std::string_view line) {
        if (line.find("Quitting game...") != std::string_view::npos) quitWhenLogged = g.world.quitRequested();
    });
    g.tap("pause");
    g.tap("quit");
    // The sink refers to locals of this test and must go before they do.
    log::removeSink(sink);
    EXPECT_FALSE(quitWhenLogged) << "the line must come before the quit request";
    EXPECT_TRUE(g.world.quitRequested());
}

// Refusing means that neither the time scale nor the flag changes: a pause without a panel would
// stop the ride with nothing on screen to resume it.
TEST(Pause, WithoutItsPanelPauseRefusesAndResumeStillResumes) {
    World w;
    auto* pm = w.createRoot("P")->addComponent<PauseMenu>();
    PauseMenu::GameIsPaused = false;
    log::Capture cap;
    pm->Pause();
    EXPECT_EQ(w.time().timeScale, 1);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_TRUE(cap.contains("pauseMenuUI"));
    // Stopped by hand, since Pause refused, to give Resume something to undo.
    w.time().timeScale = 0;
    pm->Resume();
    EXPECT_EQ(w.time().timeScale, 1);
}

// Plain scene changes leave the time scale alone; only the pause panel's own reset it.
TEST(SceneChanges, LoadTheirSceneAndKeepTheTimeScale) {
    struct Case {
        const char* expected;
        std::function<void(Node&)> press;
    };
    const Case cases[] = {
        {"Menu", [](Node& n) { n.addComponent<GoMenu>()->Menugo(); }},
        {"Game", [](Node& n) { n.addComponent<ResetScene>()->Rest(); }},
        {"Menu", [](Node& n) { n.addComponent<OpenSceneManager>()->OpenScene("Menu"); }},
    };
    for (const auto& c : cases) {
        Game g;
        // Neither 0 nor 1, so a reset to either value would show.
        g.world.time().timeScale = 0.5f;
        c.press(*g.world.createRoot("Buttons"));
        g.frame();
        EXPECT_EQ(g.world.sceneName(), c.expected);
        EXPECT_EQ(g.world.time().timeScale, 0.5f);
    }
    Game g;
    log::Capture cap;
    // An unknown scene name leaves the current scene loaded and is named in the log.
    g.world.createRoot("B")->addComponent<OpenSceneManager>()->OpenScene("Nowhere");
    g.frame();
    EXPECT_EQ(g.world.sceneName(), "Game");
    EXPECT_TRUE(cap.contains("Nowhere"));
}

TEST(Menu, PlayRidesTheStoredMapOrOpensTheMapCards) {
    // Without a map chosen Play shows the cards rather than making a choice up or riding into
    // empty space; it never writes "mapacode" itself.
    struct Case {
        int stored;  // -1: never set
        bool rides;
    };
    // Only 7 rides: a stored 0 counts as no choice, and 12 is turned down like a missing key.
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{12, false}, Case{7, true}}) {
        Game g;
        if (c.stored >= 0) g.world.profile().setInt("mapacode", c.stored);
        g.world.loadSceneNow("Menu");
        g.tap("Play");
        EXPECT_EQ(g.world.sceneName(), c.rides ? "Game" : "Menu") << c.stored;
        if (!c.rides) {
            Node* cards = g.world.find("estemenu");
            ASSERT_NE(cards, nullptr);
            EXPECT_TRUE(cards->activeInHierarchy()) << c.stored;
        }
        EXPECT_EQ(g.world.profile().hasKey("mapacode"), c.stored >= 0) << c.stored;
        // For the unset case getInt falls back to 0 and max(-1, 0) is 0 too; hasKey above is what
        // tells unset from a stored 0.
        EXPECT_EQ(g.world.profile().getInt("mapacode", 0), std::max(c.stored, 0)) << c.stored;
    }
    Game g;
    g.world.loadSceneNow("Menu");
    g.tap("Quit");
    EXPECT_TRUE(g.world.quitRequested());
}

TEST(PlayMode, StoresModo) {
    World w;
    auto* m = w.createRoot("M")->addComponent<modojuego>();
    // Passes with the key absent, as 0 is the default. The last check differs: there Offline has
    // to undo the 1 that Online stored.
    EXPECT_EQ(w.profile().getInt("modo", 0), 0);
    m->Online();
    EXPECT_EQ(w.profile().getInt("modo", 0), 1);
    m->Offline();
    EXPECT_EQ(w.profile().getInt("modo", 0), 0);
}

}  // namespace
}  // namespace dl
