// The desktop's pages of the menu's settings: rebinding controls by their cells (stored, swapped,
// reset, read back on the next load), the display choice that falls back when refused, the group
// volumes, and the hints that name the pad's buttons once one is connected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "content/common/ControlBindings.h"
#include "content/common/UiBuild.h"
#include "content/scenes/RewardPanels.h"
#include "flow/ControlsPage.h"
#include "flow/DisplayChoice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/DisplaySettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/Rebinding.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"
#include "profile/ProfileKeys.h"
#include "support/Tap.h"

namespace dl {
namespace {

namespace k = profile::keys;
using ui::Key;
using ui::PadButton;

// Refuses fullscreen, as a display without a desktop mode to give would.
class NoFullscreen : public DisplaySettings {
protected:
    // Windowed modes go on to the base class, so only fullscreen fails. The reason given here is
    // the text the display test later looks for in the log.
    bool tryMode(const DisplayMode& mode, std::string& why) override {
        if (!mode.fullscreen) return DisplaySettings::tryMode(mode, why);
        why = "no fullscreen here";
        return false;
    }
};

// The menu's settings panel on a canvas, the game's key and pad table in the UI system.
struct Settings {
    World world;
    UiSystem& ui = UiSystem::install(world);
    // A display passed in is handed to the world before the panel is built, so the display page
    // works with that one from the start.
    explicit Settings(std::unique_ptr<DisplaySettings> display = nullptr) {
        if (display) world.ownService(std::move(display));
        ui.setScreenSize({1920, 1080});
        ui.setBindings(gameBindings());
        buildSettingsPanel(*uib::canvas(world, "MenuCanvas"));
        frame();
    }
    void frame() { world.advanceFrame(1.0f / 60); }
    // Press and release both arrive before the next frame, so a waiting cell has to catch a tap
    // that is never held across a frame.
    void key(Key key) {
        ui.keyDown(key);
        ui.keyUp(key);
        frame();
    }
    void pad(PadButton b) {
        ui.padButtonDown(b);
        ui.padButtonUp(b);
        frame();
    }
    std::string label(const char* cell) { return world.find(cell)->getComponent<Button>()->label; }
    // The control is looked up afresh on each call, so a test sees the table as it stands after a
    // rebind. An unknown id throws, which fails the test instead of comparing some other control.
    const ui::ControlBinding& control(const char* id) {
        for (const auto& c : ui.bindings().controls)
            if (c.id == id) return c;
        throw std::runtime_error(id);
    }
    // The stored text holds one entry for each changed control, split by semicolons: the id, its
    // keys, a bar, then its pad buttons. "throttle=T,W|RB" is the throttle on T or W and on RB.
    std::string binds() { return k::binds.get(world.profile()); }
};

// A cell shows up to two keys, and a new one takes the first place while the second stays: "Up /
// W" becomes "T / W". The label, the stored text and the help lines are each checked, as all of
// them must follow the same change.
TEST(ControlsPage, ACellTakesTheNextKeySwapsItAndTheTableTheHelpShowsFollows) {
    Settings s;
    test::tap(s.world, "controlstab");
    EXPECT_EQ(s.label("keythrottle"), "Up / W");
    EXPECT_EQ(s.label("padthrottle"), "RB / RT");
    EXPECT_EQ(s.label("padsteerleft"), "Left stick");
    test::tap(s.world, "keythrottle");
    EXPECT_EQ(s.label("keythrottle"), "PRESS A KEY");
    s.key(Key::T);
    EXPECT_EQ(s.label("keythrottle"), "T / W");
    EXPECT_EQ(s.binds(), "throttle=T,W|RB");
    EXPECT_EQ(ui::helpLines(s.ui.bindings()).front(), std::make_pair(std::string("T / W"), std::string("Throttle")));

    // W belongs to the throttle: the brake takes it and the throttle the brake's Down.
    test::tap(s.world, "keybrake");
    s.key(Key::W);
    // The brake had Down and S. W goes into its first place, and the Down it gives up fills the
    // place W had in the throttle's list, so neither control ends up with fewer keys.
    EXPECT_EQ(s.control("brake").keys, (std::vector<Key>{Key::W, Key::S}));
    EXPECT_EQ(s.control("throttle").keys, (std::vector<Key>{Key::T, Key::Down}));
    EXPECT_EQ(s.label("keythrottle"), "T / Down");
    // The swap touched two controls, so both are stored. Their pad buttons are written along with
    // the keys although nobody changed them.
    EXPECT_EQ(s.binds(), "throttle=T,Down|RB;brake=W,S|LB");

    test::tap(s.world, "resetbinds");
    // A reset leaves the stored text empty instead of writing the default keys out, so nothing
    // stored overrides the game's own table.
    EXPECT_EQ(s.binds(), "");
    EXPECT_EQ(s.label("keythrottle"), "Up / W");
    EXPECT_EQ(s.label("keybrake"), "Down / S");
    EXPECT_EQ(s.control("throttle").keys, gameBindings().controls[0].keys);
}

TEST(ControlsPage, APadCellTakesOnlyPadButtonsAndWaitingEndsWhenChosenAgainOrHidden) {
    Settings s;
    test::tap(s.world, "controlstab");
    auto* page = s.world.find("controlspage")->getComponent<ControlsPage>();
    test::tap(s.world, "padthrottle");
    EXPECT_EQ(s.label("padthrottle"), "PRESS A BUTTON");
    s.key(Key::T);  // a key: nothing changes
    // -1 means that no cell is waiting. A press from the wrong device ends the wait instead of
    // being passed over, which is why the cell has to be tapped again before the pad's A can be
    // taken.
    EXPECT_EQ(page->waitingControl(), -1);
    EXPECT_EQ(s.label("padthrottle"), "RB / RT");
    // Asking whether the entry exists is stricter than reading it as empty: the cancelled choice
    // must not have written anything.
    EXPECT_FALSE(k::binds.has(s.world.profile()));
    test::tap(s.world, "padthrottle");
    s.pad(PadButton::A);
    EXPECT_EQ(s.label("padthrottle"), "A / RT");
    // A was the wheelie's button, so the wheelie gets the RB that the throttle gave up. Pad
    // buttons swap just as keys do, and the throttle's RT stays in its label throughout.
    EXPECT_EQ(s.label("padwheelie"), "RB");
    EXPECT_EQ(s.binds(), "throttle=Up,W|A;wheelie=Space|RB");

    test::tap(s.world, "keylift");
    test::tap(s.world, "keylift");  // chosen again: no longer waiting
    EXPECT_FALSE(s.ui.takingButton());
    EXPECT_EQ(s.label("keylift"), "Shift");
    test::tap(s.world, "keylift");
    test::tap(s.world, "displaytab");  // the page hides
    // If the wait outlived its page, the next key pressed anywhere in the menu would be bound to
    // the lift. The Q that follows proves it is not.
    EXPECT_FALSE(s.ui.takingButton());
    s.key(Key::Q);
    EXPECT_EQ(s.control("lift").keys, std::vector<Key>{Key::Shift});
}

// Fifteen controls in two columns: every row, RESET and the hint stay inside the page, clear of
// each other (the eighth row once ran over RESET and the hint).
TEST(ControlsPage, EveryRowAndTheFootFitThePageApart) {
    Settings s;
    test::tap(s.world, "controlstab");
    Node* page = s.world.find("controlspage");
    ASSERT_NE(page, nullptr);
    const Widget::Rect area = page->getComponent<Widget>()->rect();
    struct Shown {
        std::string name;
        Widget::Rect r;
    };
    std::vector<Shown> shown;
    // Only active direct children of the page are collected. A piece nested inside one of them
    // would count as overlapping its own parent.
    for (Canvas* c : s.ui.canvases())
        for (Widget* w : s.ui.widgetsIn(*c))
            if (w->isActiveAndEnabled() && w->node().parent() == page) shown.push_back({w->node().name(), w->rect()});
    // Three widgets for each of the fifteen controls, plus RESET and the hint, make at least 47.
    // Without this floor an empty list would pass both loops below.
    ASSERT_GE(shown.size(), 3 * gameBindings().controls.size() + 2);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Widget::Rect& a = shown[i].r;
        EXPECT_TRUE(a.x >= area.x && a.y >= area.y && a.x + a.w <= area.x + area.w && a.y + a.h <= area.y + area.h)
            << shown[i].name << " leaves the page";
        // Starting at i + 1 compares each pair once and never a widget with itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Widget::Rect& b = shown[j].r;
            // Edges that only touch count as apart: a widget ending at x = 300 and one starting at
            // 300 do not overlap.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << shown[i].name << " overlaps " << shown[j].name;
        }
    }
}

// No pointer at all: the tabs, the cells and the pages' widgets take the focus and are used by the
// arrows and Enter, or the D-pad and A, as every other widget is.
TEST(ControlsPage, TheTabsAndCellsAreUsedWithKeysOrAPadAlone) {
    Settings s;
    // The focus is placed on the tab by hand to give the keys a starting point. From here on the
    // test uses only keys and pad buttons.
    s.ui.setFocus(s.world.find("controlstab")->getComponent<Widget>());
    s.key(Key::Enter);
    ASSERT_NE(s.world.find("controlspage"), nullptr);
    s.key(Key::Down);
    Widget* cell = s.ui.focused();
    ASSERT_NE(cell, nullptr);
    const std::string name = cell->node().name();
    // Which cell Down reaches is left to the layout. The name's prefix then tells whether it is a
    // key or a pad cell, and so which device has to answer it, since the wrong one would only
    // cancel the wait.
    ASSERT_TRUE(name.rfind("key", 0) == 0 || name.rfind("pad", 0) == 0) << name;
    s.key(Key::Enter);
    EXPECT_TRUE(s.ui.takingButton()) << name;
    if (name.rfind("key", 0) == 0) s.key(Key::F5);
    else s.pad(PadButton::RightStick);
    // The cell may still show a second binding beside the new one, so the test looks for the new
    // name within the label rather than for an exact text.
    EXPECT_NE(s.label(name.c_str()).find(name[0] == 'k' ? "F5" : "RS"), std::string::npos) << s.label(name.c_str());

    // The pad alone, from the cells back up to the tabs and on to the sound page's sliders.
    for (int i = 0; i < 12 && s.ui.focused()->node().name() != "soundtab"; ++i)
        s.pad(s.ui.focused()->node().name().find("tab") == std::string::npos ? PadButton::DpadUp
                                                                             : PadButton::DpadRight);
    // The loop stops after twelve presses at most, so a focus that never reaches the tab fails
    // here instead of hanging the test.
    ASSERT_EQ(s.ui.focused()->node().name(), "soundtab");
    s.pad(PadButton::A);
    ASSERT_NE(s.world.find("soundpage"), nullptr);
    s.pad(PadButton::DpadDown);
    // This has to be an assertion that stops the test, because the cast to Slider below is valid
    // only for a widget of this kind.
    ASSERT_EQ(s.ui.focused()->kind(), Widget::Kind::Slider);
    s.pad(PadButton::DpadLeft);
    EXPECT_LT(static_cast<Slider*>(s.ui.focused())->value(), 1.0f);
    // D-pad down is also the help's button in the game's table. While a widget has the focus,
    // moving it must win over that binding.
    EXPECT_FALSE(s.ui.helpVisible()) << "the D-pad moved the focus rather than showing the help";
}

// The stored text mixes a good entry with one for a control that does not exist. The good one must
// apply, the bad one must not spoil it, and neither may be dropped from the profile.
TEST(ControlsPage, StoredKeysApplyOnEachLoadAndABadEntryIsSaidOnceAndKept) {
    World world;
    setupGameWorld(world);
    k::binds.set(world.profile(), "throttle=T|RB;nitro=X|");
    // Capturing starts after the set-up, so the line count covers the scene loads and what follows
    // them.
    log::Capture log;
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    // The second load meets the same bad entry again, and the single log line expected below shows
    // that it is not reported twice.
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    const ui::Bindings& table = UiSystem::install(world).bindings();
    // The stored list replaces the default one whole: the throttle has T alone, without W. The
    // brake has no entry and keeps its default keys.
    EXPECT_EQ(table.controls[0].keys, std::vector<Key>{Key::T});
    EXPECT_EQ(table.controls[1].keys, gameBindings().controls[1].keys);
    EXPECT_TRUE(log.contains("profile: \"binds\": \"nitro=X|\": no control is called \"nitro\"")) << log.text();
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_EQ(k::binds.get(world.profile()), "throttle=T|RB;nitro=X|") << "nothing the player stored is lost";
    // The game's table handed in again (a second set-up): the next load puts the player's back.
    UiSystem::install(world).setBindings(gameBindings());
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    EXPECT_EQ(UiSystem::install(world).bindings().controls[0].keys, std::vector<Key>{Key::T});
    EXPECT_EQ(log.lines(), 1) << log.text();
    // A change made before the next load reaches it.
    k::binds.set(world.profile(), "");
    // The profile was written directly, without the controls page, and a different scene is
    // loaded. The empty text must bring the default keys back there too.
    ASSERT_TRUE(world.loadSceneNow("Game"));
    EXPECT_EQ(UiSystem::install(world).bindings().controls[0].keys, gameBindings().controls[0].keys);
}

TEST(DisplayPage, ASizeAppliesAndIsStoredAndARefusedModeLeavesTheLastOne) {
    Settings s(std::make_unique<NoFullscreen>());
    test::tap(s.world, "displaytab");
    auto* size = s.world.find("windowSizeDropdown")->getComponent<Dropdown>();
    auto* full = s.world.find("fullscreenToggle")->getComponent<Toggle>();
    EXPECT_EQ(size->options, (std::vector<std::string>{"1920 \u00d7 1080", "1600 \u00d7 900", "1280 \u00d7 720"}));
    // The value is an index into the options, so 2 is the 1280 × 720 window and the 0 selected
    // next is 1920 × 1080.
    EXPECT_EQ(size->value(), 2);
    EXPECT_FALSE(full->isOn);
    s.ui.select(*size, 0);
    const DisplayMode big{false, {1920, 1080}};
    EXPECT_EQ(DisplaySettings::of(s.world).mode(), big);
    EXPECT_EQ(k::winw.get(s.world.profile()), 1920);
    EXPECT_EQ(k::winh.get(s.world.profile()), 1080);
    EXPECT_EQ(k::fullscreen.get(s.world.profile()), 0);

    log::Capture log;
    s.ui.toggle(*full);
    EXPECT_FALSE(full->isOn) << "the toggle shows the mode the window kept";
    EXPECT_EQ(DisplaySettings::of(s.world).mode(), big);
    // Only a mode that was really applied may be stored. Otherwise the next start would ask again
    // for the fullscreen that was just refused.
    EXPECT_EQ(k::fullscreen.get(s.world.profile()), 0);
    EXPECT_TRUE(
        log.contains("Display: fullscreen could not be applied (no fullscreen here); a 1920 \u00d7 1080 "
                     "window stays"))
        << log.text();

    // The next start comes back as stored.
    World next;
    // The second world only borrows the first one's profile, to stand in for a restart. It is
    // given up again at the end, before either world goes.
    next.setProfile(&s.world.profile());
    applyStoredDisplay(next);
    EXPECT_EQ(DisplaySettings::of(next).mode(), big);
    next.setProfile(nullptr);
}

// Fullscreen switched by its key, in any scene, is kept too.
TEST(DisplayPage, AFullscreenChangeByItsKeyIsStored) {
    struct Switchable : DisplaySettings {
        using DisplaySettings::tryMode;
    };
    World world;
    // The pointer is converted to the base type first, so the world is handed a DisplaySettings,
    // as in the Settings fixture, and not a Switchable.
    auto* display = world.ownService(std::unique_ptr<DisplaySettings>(std::make_unique<Switchable>()));
    keepFullscreenChanges(world);
    world.advanceFrame(1.0f / 60);
    // The first frame must not count the mode it finds as a change, or a player who never touched
    // the setting would get one stored.
    EXPECT_FALSE(k::fullscreen.has(world.profile())) << "the first frame only looks";
    // The mode is changed on the display itself, with no settings page built, so the storing
    // cannot depend on the page's toggle.
    ASSERT_TRUE(display->apply({true, {1280, 720}}));
    world.advanceFrame(1.0f / 60);
    EXPECT_EQ(k::fullscreen.get(world.profile()), 1);
}

TEST(DisplayPage, TheGhostToggleShowsAndStoresTheSetting) {
    Settings s;
    test::tap(s.world, "displaytab");
    auto* ghost = s.world.find("ghostToggle")->getComponent<Toggle>();
    EXPECT_TRUE(ghost->isOn) << "on by default";
    s.ui.toggle(*ghost);
    // Both states are written out, 0 for off and 1 for on. Switching back on does not rely on the
    // default.
    EXPECT_EQ(k::ghoston.get(s.world.profile()), 0);
    s.ui.toggle(*ghost);
    EXPECT_EQ(k::ghoston.get(s.world.profile()), 1);
}

TEST(SoundPage, EachGroupsSliderIsHeardAndStoredAndTheRideAppliesIt) {
    Settings s;
    test::tap(s.world, "soundtab");
    AudioMixer& mixer = AudioMixer::of(s.world);
    const struct {
        const char* slider;
        SoundGroup group;
        const profile::FloatKey* key;
    } rows[] = {{"engineVolumeSlider", SoundGroup::Engine, &k::volengine},
                {"effectsVolumeSlider", SoundGroup::Effects, &k::voleffects},
                {"interfaceVolumeSlider", SoundGroup::Interface, &k::volui}};
    // Each slider gets its own value, 0.2, 0.5 and 0.8, so one wired to another group's volume or
    // key would show up.
    float v = 0.2f;
    for (const auto& r : rows) {
        auto* slider = s.world.find(r.slider)->getComponent<Slider>();
        // Still 1 after the sliders before it were moved, so moving one group leaves the others
        // alone.
        EXPECT_FLOAT_EQ(slider->value(), 1) << r.slider;
        s.ui.slide(*slider, v);
        EXPECT_FLOAT_EQ(mixer.groupVolume(r.group), v) << r.slider;
        EXPECT_FLOAT_EQ(r.key->get(s.world.profile()), v) << r.slider;
        v += 0.3f;
    }
    EXPECT_FLOAT_EQ(k::musicVolume.get(s.world.profile()), 1) << "the master stays what it was";

    World ride;
    setupGameWorld(ride);
    ride.setProfile(&s.world.profile());
    // The ride is a world of its own with its own mixer, which shares only the profile. The
    // volumes can reach it only by being read from there when the scene loads.
    ASSERT_TRUE(ride.loadSceneNow("Game"));
    EXPECT_FLOAT_EQ(AudioMixer::of(ride).groupVolume(SoundGroup::Engine), 0.2f);
    EXPECT_FLOAT_EQ(AudioMixer::of(ride).groupVolume(SoundGroup::Interface), 0.8f);
    ride.setProfile(nullptr);
}

TEST(MenuHints, TheyNameThePadsButtonsWhileOneIsConnectedAndTheKeysOtherwise) {
    World world;
    setupGameWorld(world);
    UiSystem& ui = UiSystem::install(world);
    ui.setScreenSize({1920, 1080});
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    test::tap(world, "settings");
    Node* card = world.find("Hints");
    // The line is found and read anew on each call, so a hint rewritten between frames is seen.
    const auto hint = [&](int i) {
        return card->findDescendant("Hints " + std::to_string(i))->getComponent<Text>()->text;
    };
    EXPECT_EQ(hint(1), "The arrows move the ring");
    EXPECT_EQ(hint(2), "Enter or Space uses it");
    EXPECT_EQ(hint(4), "Press H in a ride for the controls");
    ui.setPadsConnected(1);
    // The hints are checked only after a frame has run, which gives the card the chance to notice
    // the changed pad count.
    world.advanceFrame(1.0f / 60);
    EXPECT_EQ(hint(1), "The D-pad moves the ring");
    EXPECT_EQ(hint(2), "A uses it");
    EXPECT_EQ(hint(3), "B closes a list");
    EXPECT_EQ(hint(4), "Press D-pad down in a ride for the controls");
    // The help's own button, rebound, is the one named.
    ui::Bindings mine = ui.bindings();
    // Help is the last control in the table, hence size - 1. The change is made on a copy, which
    // takes effect only once it is handed back to the UI system.
    ui::rebindPadButton(mine, mine.controls.size() - 1, PadButton::Y);
    ui.changeBindings(mine);
    world.advanceFrame(1.0f / 60);
    EXPECT_EQ(hint(4), "Press Y in a ride for the controls");
    ui.setPadsConnected(0);
    world.advanceFrame(1.0f / 60);
    // With the pad gone the key wording returns, so the card follows the count both ways and does
    // not stay with the last device seen.
    EXPECT_EQ(hint(1), "The arrows move the ring");
}

}  // namespace
}  // namespace dl
