// The game's key and pad table against the node names its HUD uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/common/ControlBindings.h"
#include "support/Hud.h"

namespace dl {
namespace {

TEST(GameBindings, EachKeyPressesItsControlsNodeAsATouchWould) {
    struct Case {
        ui::Key key;
        const char* node;
    };
    const Case cases[] = {
        {ui::Key::Up, "forward"}, {ui::Key::W, "forward"},   {ui::Key::Down, "backward"},
        {ui::Key::S, "backward"}, {ui::Key::Left, "left"},   {ui::Key::A, "left"},
        {ui::Key::Right, "right"}, {ui::Key::D, "right"},    {ui::Key::Space, "uop"},
        {ui::Key::Shift, "go"},   {ui::Key::Ctrl, "st"},     {ui::Key::Num1, "trick1"},
        {ui::Key::Num2, "trick2"}, {ui::Key::Num3, "trick3"}, {ui::Key::C, "view"},
        {ui::Key::R, "retry"},    {ui::Key::Escape, "pause"},  {ui::Key::T, "wayback"},
    };
    test::Hud hud(gameBindings());
    float x = 0;
    for (const auto& c : cases)
        if (!hud.world.find(c.node)) hud.button(c.node, {0, 0}, {x += 210, 0});
    for (const auto& c : cases) {
        auto* b = hud.world.find(c.node)->getComponent<Button>();
        int clicks = 0;
        b->onClick.clear();
        b->onClick.add([&] { ++clicks; });
        hud.ui.keyDown(c.key);
        hud.ui.keyDown(c.key);  // auto-repeat
        hud.frame();
        EXPECT_EQ(hud.probe(c.node).value, 1) << c.node;
        EXPECT_EQ(hud.probe(c.node).downs, 1) << c.node;
        hud.ui.keyUp(c.key);
        hud.frame();
        EXPECT_EQ(hud.probe(c.node).value, 0) << c.node;
        EXPECT_FALSE(b->pressed()) << c.node;
        EXPECT_EQ(clicks, 1) << "a key tap is a click on " << c.node;
        hud.probe(c.node).downs = 0;
    }
}

// The help overlay shows the same table the README does.
TEST(GameBindings, HelpLinesNameKeysAndPad) {
    const auto lines = ui::helpLines(gameBindings());
    const std::pair<std::string, std::string> expected[] = {
        {"Up / W   (pad: RB / RT)", "Throttle"},
        {"Left / A   (pad: Left stick)", "Steer left"},
        {"R   (pad: Back)", "Retry after a crash"},
        {"Esc   (pad: Start)", "Pause / resume"},
        {"T", "Back to the track"},
        {"F11", "Fullscreen"},
    };
    for (const auto& e : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << e.first << " | " << e.second;
}

}  // namespace
}  // namespace dl
