// Rebinding the controls of a key and pad table: swaps that leave no key unbound, the table as
// stored text and back, and the UI system handing the next button to a rebind instead of a control.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/ui/Rebinding.h"
#include "platform/ui/UiSystem.h"
#include "support/Hud.h"

namespace dl {
namespace {

using ui::Key;
using ui::PadAxis;
using ui::PadButton;

// The tests address these controls by position: 0 throttle, 1 brake, 2 steer left, 3 wheelie, 4
// help. The last string of each row is the id used in the stored text. A change of order or
// default here changes the expected results below.
ui::Bindings table() {
    return {{
        {"Throttle",
         {"forward"},
         {Key::Up, Key::W},
         {PadButton::RightShoulder},
         PadAxis::TriggerRight,
         0,
         false,
         "throttle"},
        {"Brake", {"backward"}, {Key::Down, Key::S}, {PadButton::LeftShoulder}, {}, 0, false, "brake"},
        {"Steer left", {"left"}, {Key::Left}, {}, {}, -1, false, "steerleft"},
        {"Wheelie", {"uop"}, {Key::Space}, {PadButton::A}, {}, 0, false, "wheelie"},
        {"Help", {}, {Key::H}, {PadButton::DpadDown}, {}, 0, true, "help"},
    }};
}

// How many controls each key reaches: what a rebind may move but never drop.
std::map<Key, int> keyCounts(const ui::Bindings& b) {
    // A key that reaches no control has no entry at all, not a zero, which matters when two of
    // these maps are compared.
    std::map<Key, int> n;
    for (const auto& c : b.controls)
        for (Key k : c.keys) ++n[k];
    return n;
}

TEST(Rebinding, AKeyTakenFromAnotherControlIsSwappedAndTheRestStay) {
    struct Case {
        const char* what;
        std::size_t control;
        Key key;
        std::vector<Key> throttle, brake;
        bool oldKeyFreed;  // the control's old first key ends unbound (no one else had the new key)
    } cases[] = {
        {"an unbound key replaces the first", 0, Key::T, {Key::T, Key::W}, {Key::Down, Key::S}, true},
        {"a key of another control swaps", 0, Key::S, {Key::S, Key::W}, {Key::Down, Key::Up}, false},
        {"the other's first key swaps in place", 1, Key::Up, {Key::Down, Key::W}, {Key::Up, Key::S}, false},
        {"its own second key moves to the front", 0, Key::W, {Key::W, Key::Up}, {Key::Down, Key::S}, false},
        {"its own first key changes nothing", 0, Key::Up, {Key::Up, Key::W}, {Key::Down, Key::S}, false},
    };
    for (const Case& c : cases) {
        ui::Bindings b = table();
        const auto before = keyCounts(b);
        ui::rebindKey(b, c.control, c.key);
        // The order in the lists counts: the new key takes the first place. For S on the throttle,
        // {Up, W} and {Down, S} become {S, W} and {Down, Up}, with Up landing where S had been.
        EXPECT_EQ(b.controls[0].keys, c.throttle) << c.what;
        EXPECT_EQ(b.controls[1].keys, c.brake) << c.what;
        auto after = keyCounts(b);
        // Here T came in and Up went out, so the counts differ on purpose. Both differences are
        // checked and then undone, which lets the comparison below cover the remaining keys.
        if (c.oldKeyFreed) {
            EXPECT_EQ(after.count(Key::Up), 0u) << c.what;
            EXPECT_EQ(after[c.key], 1) << c.what;
            after.erase(c.key);
            after[Key::Up] = 1;
        }
        EXPECT_EQ(after, before) << c.what << ": every key reaches as many controls as before";
    }
}

TEST(Rebinding, PadButtonsSwapAndTheTriggerAndStickStay) {
    ui::Bindings b = table();
    // The wheelie had A and the throttle the right shoulder button; they trade, and the throttle's
    // trigger is not part of the trade.
    ui::rebindPadButton(b, 0, PadButton::A);
    EXPECT_EQ(b.controls[0].padButtons, std::vector<PadButton>{PadButton::A});
    EXPECT_EQ(b.controls[0].trigger, PadAxis::TriggerRight);
    EXPECT_EQ(b.controls[3].padButtons, std::vector<PadButton>{PadButton::RightShoulder}) << "wheelie took RB";
    // A control with no button of its own takes one; the control that had it goes without.
    ui::rebindPadButton(b, 2, PadButton::DpadDown);
    EXPECT_EQ(b.controls[2].padButtons, std::vector<PadButton>{PadButton::DpadDown});
    EXPECT_EQ(b.controls[2].stick, -1);
    EXPECT_TRUE(b.controls[4].padButtons.empty());
    EXPECT_EQ(ui::padText(b.controls[2]), "D-pad down / Left stick");
}

TEST(Rebinding, ChangesAreStoredAsTextAndReadBackWhole) {
    const ui::Bindings defaults = table();
    // A table equal to the defaults is stored as an empty text, which the last check of this test
    // reads back as the defaults.
    EXPECT_EQ(ui::changesText(defaults, defaults), "");
    ui::Bindings b = defaults;
    // Takes S from the brake, which gets Up in return. Both controls change, so three rebinds give
    // four entries in the text.
    ui::rebindKey(b, 0, Key::S);
    ui::rebindKey(b, 3, Key::PageUp);
    ui::rebindPadButton(b, 4, PadButton::LeftStick);
    const std::string text = ui::changesText(defaults, b);
    // Each entry is id=keys|buttons and lists the control's whole set, not just what changed: the
    // brake repeats LB though only a key moved. Steer left equals its default and is left out.
    EXPECT_EQ(text, "throttle=S,W|RB;brake=Down,Up|LB;wheelie=Page up|A;help=H|LS");
    std::vector<std::string> problems;
    const ui::Bindings back = ui::withChanges(defaults, text, problems);
    EXPECT_TRUE(problems.empty());
    for (std::size_t i = 0; i < b.controls.size(); ++i) {
        EXPECT_EQ(back.controls[i].keys, b.controls[i].keys) << i;
        EXPECT_EQ(back.controls[i].padButtons, b.controls[i].padButtons) << i;
    }
    EXPECT_EQ(ui::withChanges(defaults, "", problems).controls[0].keys, defaults.controls[0].keys);
}

TEST(Rebinding, AnEntryThatCannotBeReadLeavesItsControlAndSaysWhy) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"throttle=T", "\"throttle=T\": expected id=keys|buttons"},
        {"nitro=T|", "\"nitro=T|\": no control is called \"nitro\""},
        {"throttle=T,Banana|RB", "\"throttle=T,Banana|RB\": no key is called \"Banana\""},
        {"throttle=T,|RB", "\"throttle=T,|RB\": no key is called \"\""},
        {"throttle=T|RT", "\"throttle=T|RT\": no pad button is called \"RT\""},
    };
    for (const Case& c : cases) {
        // A new list for each case, so the count of one belongs to that entry.
        std::vector<std::string> problems;
        // A good entry beside the bad one still applies.
        const ui::Bindings b = ui::withChanges(table(), std::string(c.text) + ";brake=B|LB", problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0], c.says);
        // A bad entry is dropped whole: in "throttle=T,Banana|RB" the T is valid, but the throttle
        // keeps its default keys.
        EXPECT_EQ(b.controls[0].keys, table().controls[0].keys) << c.text;
        EXPECT_EQ(b.controls[1].keys, std::vector<Key>{Key::B}) << c.text;
    }
}

TEST(Rebinding, EveryNameReadsBackAsItsOwnCodeAndCanBeListed) {
    for (int i = 0; i < ui::kKeyCount; ++i) {
        const std::string name = ui::keyName(Key(i));
        // Stored text holds names, not numbers, so two keys sharing a name would come back as one.
        EXPECT_EQ(ui::keyNamed(name), Key(i)) << name;
        // These four characters separate the parts of the stored text; a name containing one would
        // be split in the wrong place.
        EXPECT_EQ(name.find_first_of("=|,;"), std::string::npos) << name;
    }
    for (int i = 0; i < ui::kPadButtonCount; ++i) {
        const std::string name = ui::padButtonName(PadButton(i));
        EXPECT_EQ(ui::padButtonNamed(name), PadButton(i)) << name;
        EXPECT_EQ(name.find_first_of("=|,;"), std::string::npos) << name;
    }
    // The codes of all keys must fit in the gap between the two bases, or a key's pointer number
    // could equal one of a pad.
    EXPECT_LT(ui::kKeyCount, ui::kPadPointer - ui::kKeyPointer) << "key pointers stay below the pads'";
    EXPECT_FALSE(ui::keyNamed("F11")) << "the window's own";
}

TEST(Rebinding, TheNextButtonGoesToTheTakerAndPressesNothing) {
    test::Hud hud(table());
    // This on-screen button is the one the throttle is bound to, so its probe shows whether a key
    // reached the control.
    hud.button("forward", {1, 1});
    std::optional<Key> gotKey;
    std::optional<PadButton> gotPad;
    int calls = 0;
    const auto taker = [&](std::optional<Key> k, std::optional<PadButton> b) {
        ++calls;
        gotKey = k;
        gotPad = b;
    };
    // The taker serves one button and is then dropped: Up goes to it, while W, pressed in the same
    // frame, acts as usual.
    hud.ui.takeNextButton(taker);
    hud.ui.keyDown(Key::Up);
    hud.ui.keyDown(Key::W);  // the second goes to the throttle again
    hud.frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gotKey, Key::Up);
    EXPECT_FALSE(gotPad);
    EXPECT_EQ(hud.probe("forward").downs, 1) << "only W pressed the throttle";
    // Up was taken and never pressed the throttle, so its release must not upset the control's
    // state.
    hud.ui.keyUp(Key::Up);
    hud.ui.keyUp(Key::W);
    hud.frame();
    EXPECT_EQ(hud.probe("forward").value, 0);

    hud.ui.takeNextButton(taker);
    // This button is bound to the throttle too, so the unchanged count of downs shows that it was
    // taken.
    hud.ui.padButtonDown(PadButton::RightShoulder);
    hud.frame();
    EXPECT_EQ(gotPad, PadButton::RightShoulder);
    EXPECT_EQ(hud.probe("forward").downs, 1);

    // Stopped, or gone with the scene: the keys press their controls again.
    hud.ui.takeNextButton(taker);
    hud.ui.stopTakingButtons();
    EXPECT_FALSE(hud.ui.takingButton());
    hud.ui.takeNextButton(taker);
    hud.ui.sceneUnloaded(hud.world);
    EXPECT_FALSE(hud.ui.takingButton());
    // Still the two calls from before: neither stopping nor unloading the scene calls the taker
    // with empty values.
    EXPECT_EQ(calls, 2);
}

TEST(Rebinding, ChangedBindingsKeepTheDefaultsAndCountAsAChange) {
    test::Hud hud(table());
    // Compared below as greater, not as one more, so a change may raise the version by any step.
    const auto version = hud.ui.bindingsVersion();
    ui::Bindings mine = table();
    ui::rebindKey(mine, 0, Key::T);
    hud.ui.changeBindings(mine);
    EXPECT_GT(hud.ui.bindingsVersion(), version);
    EXPECT_EQ(hud.ui.bindings().controls[0].keys.front(), Key::T);
    // The defaults must stay as they were, because the stored text is worked out against them.
    EXPECT_EQ(hud.ui.defaultBindings().controls[0].keys.front(), Key::Up);
    hud.button("forward", {1, 1});
    hud.ui.keyDown(Key::T);
    hud.frame();
    EXPECT_EQ(hud.probe("forward").value, 1);
    // T is released before Up is pressed, so a value of 0 afterwards can be laid to Up having no
    // control.
    hud.ui.keyUp(Key::T);
    hud.ui.keyDown(Key::Up);
    hud.frame();
    EXPECT_EQ(hud.probe("forward").value, 0) << "Up reaches nothing now";
}

}  // namespace
}  // namespace dl
