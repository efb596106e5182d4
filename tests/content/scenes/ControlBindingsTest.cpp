// The game's key and pad table against the node names its HUD uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/common/ControlBindings.h"
#include "support/Hud.h"

namespace dl {
namespace {

// Each key is pressed and released against one shared HUD, and the probe on the control's node
// must read as it would under a finger: 1 while the key is down, 0 once it is up, and one click
// for the whole tap.
TEST(GameBindings, EachKeyPressesItsControlsNodeAsATouchWould) {
    struct Case {
        ui::Key key;
        const char* node;
    };
    const Case cases[] = {
        {ui::Key::Up, "forward"},  {ui::Key::W, "forward"},    {ui::Key::Down, "backward"},
        {ui::Key::S, "backward"},  {ui::Key::Left, "left"},    {ui::Key::A, "left"},
        {ui::Key::Right, "right"}, {ui::Key::D, "right"},      {ui::Key::Space, "uop"},
        {ui::Key::Shift, "go"},    {ui::Key::Ctrl, "st"},      {ui::Key::Num1, "trick1"},
        {ui::Key::Num2, "trick2"}, {ui::Key::Num3, "trick3"},  {ui::Key::C, "view"},
        {ui::Key::R, "retry"},     {ui::Key::Escape, "pause"}, {ui::Key::Backspace, "wayback"},
    };
    test::Hud hud(gameBindings());
    float x = 0;
    // Several keys share a node (Up and W both press "forward"), so a button is made only for a
    // name not found yet. The step of 210 sits inside the call, so x moves on only when a button
    // is really added.
    for (const auto& c : cases)
        if (!hud.world.find(c.node)) hud.button(c.node, {0, 0}, {x += 210, 0});
    for (const auto& c : cases) {
        auto* b = hud.world.find(c.node)->getComponent<Button>();
        int clicks = 0;
        // The listener added next holds a reference to this pass's own click counter. A node with
        // two keys comes round again, and without the clear its earlier listener would write to a
        // counter that no longer exists.
        b->onClick.clear();
        b->onClick.add([&] { ++clicks; });
        hud.ui.keyDown(c.key);
        hud.ui.keyDown(c.key);  // auto-repeat
        hud.frame();
        EXPECT_EQ(hud.probe(c.node).value, 1) << c.node;
        // Two key-down events came in, yet the node may count only one press: a held key's repeat
        // is not a new touch.
        EXPECT_EQ(hud.probe(c.node).downs, 1) << c.node;
        hud.ui.keyUp(c.key);
        hud.frame();
        EXPECT_EQ(hud.probe(c.node).value, 0) << c.node;
        EXPECT_FALSE(b->pressed()) << c.node;
        EXPECT_EQ(clicks, 1) << "a key tap is a click on " << c.node;
        // The probe keeps its count between passes. Left at 1 after Up, it would read 2 when W
        // presses the same node.
        hud.probe(c.node).downs = 0;
    }
}

// The help overlay shows the same table the README does: the keys, or with a pad connected its
// buttons, and the closing line names what closes it.
TEST(GameBindings, HelpLinesNameTheKeysOrWithAPadItsButtons) {
    using Line = std::pair<std::string, std::string>;
    struct Case {
        bool pad;
        std::vector<Line> shown, absent;
        const char* footer;
    } cases[] = {
        {false,
         {{"Up / W", "Throttle"},
          {"Left / A", "Steer left"},
          {"R", "Retry after a crash"},
          {"Esc", "Pause / resume"},
          {"Backspace", "Back to the track"},
          {"F11", "Fullscreen"},
          {"Up / Down / Left / Right / Enter / Space / Esc", "Menus: move, use, close"}},
         {{"RB / RT", "Throttle"}},
         "H closes this help"},
        {true,
         {{"RB / RT", "Throttle"},
          {"Left stick", "Steer left"},
          {"Back", "Retry after a crash"},
          {"Start", "Pause / resume"},
          {"D-pad up / D-pad down / D-pad left / D-pad right / A / B", "Menus: move, use, close"}},
         {{"Up / W", "Throttle"}, {"F11", "Fullscreen"}},
         "D-pad down closes this help"},
    };
    for (const Case& c : cases) {
        const auto lines = ui::helpLines(gameBindings(), c.pad);
        // A line matches only as a whole pair. "Throttle" is listed with and without a pad, so it
        // is the first half, "Up / W" or "RB / RT", that tells the two tables apart.
        for (const auto& e : c.shown)
            EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << e.first << " | " << e.second;
        for (const auto& e : c.absent)
            EXPECT_EQ(std::find(lines.begin(), lines.end(), e), lines.end()) << e.first << " | " << e.second;
        EXPECT_EQ(ui::helpFooter(gameBindings(), c.pad), c.footer);
    }
}

// The ids are what a player's stored keys are filed under: each control has its own, for good.
TEST(GameBindings, EveryControlHasItsOwnStoredId) {
    std::set<std::string> ids;
    for (const auto& c : gameBindings().controls) {
        EXPECT_FALSE(c.id.empty()) << c.description;
        // The second half of insert's result is false for an id already in the set, so a duplicate
        // is caught here by name. The comparison below could not see it, since a set folds equal
        // ids into one.
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    }
    // All fifteen ids are spelled out, so renaming or dropping one fails here. Keys stored under
    // an old id would no longer find their control.
    EXPECT_EQ(ids,
              (std::set<std::string>{"throttle", "brake", "steerleft", "steerright", "wheelie", "lift", "stuntlift",
                                     "trick1", "trick2", "trick3", "view", "retry", "totrack", "pause", "help"}));
}

}  // namespace
}  // namespace dl
