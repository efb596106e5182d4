#include <gtest/gtest.h>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/Slider.h"
#include "support/Hud.h"

namespace dl {
namespace {

// A table of the shapes a game's has: a held control with a trigger, steering that falls back on
// the joystick, a pad button, one key meaning either of two nodes, the help toggle.
ui::Bindings testBindings() {
    using ui::Key;
    using ui::PadAxis;
    using ui::PadButton;
    return {{
        {"Throttle", {"forward"}, {Key::Up}, {}, PadAxis::TriggerRight},
        {"Steer left", {"left"}, {Key::Left}, {}, {}, -1},
        {"Steer right", {"right"}, {Key::Right, Key::D}, {}, {}, 1},
        {"Wheelie", {"uop"}, {Key::Space}, {PadButton::A}},
        {"Pause / resume", {"resume", "pause"}, {Key::Escape}, {PadButton::Start}},
        {"Help", {}, {Key::H}, {}, {}, 0, true},
    }};
}

using test::PressProbe;

struct Hud : test::Hud {
    Hud() : test::Hud(testBindings()) {}
};

TEST(UiPointer, CapturedUntilReleasedEvenAfterSlidingOff) {
    Hud hud;
    Button* throttle = hud.button("forward", {1, 1});  // bottom right: 1720..1920 × 880..1080
    int clicks = 0, releases = 0;
    throttle->onClick.add([&] { ++clicks; });
    throttle->onRelease.add([&] { ++releases; });

    hud.ui.pointerDown(1, {1800, 950});
    hud.frame();
    EXPECT_TRUE(throttle->pressed());
    EXPECT_EQ(hud.probe("forward").value, 1);

    hud.ui.pointerMove(1, {900, 500});  // slid off; still held
    hud.frame();
    EXPECT_TRUE(throttle->pressed());
    EXPECT_EQ(hud.ui.captured(1), throttle);

    hud.ui.pointerUp(1, {300, 300});  // released elsewhere: the button still hears it
    hud.frame();
    EXPECT_FALSE(throttle->pressed());
    EXPECT_EQ(hud.probe("forward").value, 0);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 0) << "a release off the button is no click";
    EXPECT_FALSE(throttle->releasedInside);

    hud.ui.pointerDown(0, {1800, 950});
    hud.ui.pointerUp(0, {1810, 960});
    hud.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(throttle->releasedInside);
}

TEST(UiPointer, TwoFingersHoldTwoButtons) {
    Hud hud;
    Button* throttle = hud.button("forward", {1, 1});
    Button* left = hud.button("left", {0, 1});
    hud.ui.pointerDown(1, {1800, 950});
    hud.ui.pointerDown(2, {100, 950});
    hud.frame();
    EXPECT_TRUE(throttle->pressed());
    EXPECT_TRUE(left->pressed());

    hud.ui.pointerUp(1, {1800, 950});
    hud.frame();
    EXPECT_FALSE(throttle->pressed());
    EXPECT_TRUE(left->pressed()) << "lifting one finger must not release the other";
    EXPECT_EQ(hud.probe("left").value, 1);

    // A second pointer-down on a finger whose pointer-up was lost lets the old widget go first.
    hud.ui.pointerDown(2, {1800, 950});
    hud.frame();
    EXPECT_FALSE(left->pressed());
    EXPECT_TRUE(throttle->pressed());
}

TEST(UiPointer, DragsGoToTheCapturedSliderAndJoystick) {
    Hud hud;
    Node* s = hud.canvas->createChild("slider");
    auto* slider = s->addComponent<Slider>();
    slider->anchor = slider->pivot = {0, 0};
    slider->size = {400, 60};  // 0..400 × 0..60
    Node* j = hud.canvas->createChild("joystick");
    auto* stick = j->addComponent<Joystick>();
    stick->anchor = stick->pivot = {0, 1};
    stick->size = {300, 300};  // centre 150, 930

    hud.ui.pointerDown(1, {100, 30});
    hud.ui.pointerDown(2, {150, 930});
    hud.ui.pointerMove(1, {1500, 600});  // far beyond the slider's end
    hud.ui.pointerMove(2, {450, 930});   // a full radius to the right
    hud.frame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_NEAR(stick->horizontal(), 1, 1e-5);

    hud.ui.pointerUp(2, {1000, 100});
    hud.frame();
    EXPECT_EQ(stick->horizontal(), 0);
}

TEST(UiPointer, TopmostTargetTakesThePointer) {
    Hud hud;
    Button* under = hud.button("under", {0.5f, 0.5f});
    // A later canvas of higher sort order with a panel over the middle: it swallows the touch.
    Node* top = hud.world.createRoot("Top");
    top->addComponent<Canvas>()->sortOrder = 5;
    auto* cover = top->createChild("cover")->addComponent<Image>();
    cover->fillParent = true;
    cover->raycastTarget = true;

    hud.ui.pointerDown(1, {960, 540});
    hud.frame();
    EXPECT_FALSE(under->pressed());

    top->setActive(false);
    hud.ui.pointerUp(1, {960, 540});
    hud.ui.pointerDown(1, {960, 540});
    hud.frame();
    EXPECT_TRUE(under->pressed());

    // Later siblings draw on top, so they are hit first.
    Button* over = hud.button("over", {0.5f, 0.5f});
    hud.ui.pointerDown(3, {960, 540});
    hud.frame();
    EXPECT_TRUE(over->pressed());
}

// An edge-anchored control stays touchable where it is drawn on any landscape screen.
TEST(UiPointer, ReferencePixelsFitTheScreen) {
    struct Case {
        Vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 1.0f},
        {{1280, 720}, 2.0f / 3.0f},
        {{2400, 1080}, 1.0f},              // a wide phone: matched by height, the layout widens
        {{1024, 768}, 1024.0f / 1920.0f},  // narrower than 16:9: matched by width
    };
    for (const auto& c : cases) {
        Hud hud;
        hud.ui.setScreenSize(c.screen);
        Button* b = hud.button("forward", {1, 1}, {-40, -40}, {200, 200});
        EXPECT_FLOAT_EQ(hud.ui.scale(*hud.canvas->getComponent<Canvas>()), c.scale);
        // Its centre sits 140 reference pixels in from the bottom-right corner.
        const Vec2 centre = c.screen - Vec2{140, 140} * c.scale;
        hud.ui.pointerDown(1, centre);
        hud.frame();
        EXPECT_TRUE(b->pressed()) << c.screen.x << "x" << c.screen.y;
        hud.ui.pointerUp(1, centre);
        hud.ui.pointerDown(2, centre + Vec2{-130, 0} * c.scale);  // just left of it
        hud.frame();
        EXPECT_FALSE(b->pressed()) << c.screen.x << "x" << c.screen.y;
    }
}

// A drag on no widget turns the view while a finger on the throttle goes on holding it.
TEST(UiPointer, ADragOnNoWidgetFeedsThePointerAxes) {
    Hud hud;
    hud.ui.setScreenSize({1280, 720});
    Button* throttle = hud.button("forward", {1, 1});
    hud.ui.pointerDown(1, {1250, 700});
    hud.ui.pointerDown(2, {400, 300});
    hud.ui.pointerMove(2, {420, 290});
    hud.ui.pointerMove(2, {440, 280});
    hud.frame();
    const Input& in = hud.world.input();
    // 40 by -20 screen pixels at 2/3 scale: 60 by -30 reference pixels.
    EXPECT_NEAR(in.getAxisRaw("Mouse X"), 6, 1e-4);
    EXPECT_NEAR(in.getAxisRaw("Mouse Y"), 3, 1e-4);
    EXPECT_EQ(in.touchCount, 2);
    EXPECT_TRUE(throttle->pressed());
    hud.frame();
    EXPECT_EQ(in.getAxisRaw("Mouse X"), 0) << "the axes carry one frame's motion";
    hud.ui.pointerMove(1, {1000, 600});  // the captured finger turns nothing
    hud.ui.pointerUp(2, {440, 280});
    hud.frame();
    EXPECT_EQ(in.getAxisRaw("Mouse X"), 0);
    EXPECT_EQ(in.touchCount, 1);
}

TEST(UiKeys, EscapePicksResumeWhileThePanelShowsAndHTogglesHelp) {
    Hud hud;
    hud.button("pause", {0.5f, 0});
    Node* panel = hud.canvas->createChild("panel");
    panel->addComponent<Image>();
    Node* resume = panel->createChild("resume");
    resume->addComponent<Button>();
    resume->addComponent<PressProbe>();
    panel->setActive(false);

    hud.ui.keyDown(ui::Key::Escape);
    hud.ui.keyUp(ui::Key::Escape);
    hud.frame();
    EXPECT_EQ(hud.probe("pause").downs, 1);

    panel->setActive(true);
    hud.ui.keyDown(ui::Key::Escape);
    hud.frame();
    EXPECT_EQ(resume->getComponent<PressProbe>()->downs, 1);
    EXPECT_EQ(hud.probe("pause").downs, 1);

    EXPECT_FALSE(hud.ui.helpVisible());
    hud.ui.keyDown(ui::Key::H);
    hud.frame();
    EXPECT_TRUE(hud.ui.helpVisible());
    hud.ui.keyUp(ui::Key::H);
    hud.ui.keyDown(ui::Key::H);
    hud.frame();
    EXPECT_FALSE(hud.ui.helpVisible());
}

// Keys press only what a finger could: a control under an open modal panel is out of reach, and
// so is the joystick under it; letting go always gets through.
TEST(UiKeys, NothingUnderAModalPanelIsPressed) {
    Hud hud;
    Button* throttle = hud.button("forward", {1, 1});
    Node* j = hud.canvas->createChild("joystick");
    auto* stick = j->addComponent<Joystick>();
    stick->anchor = stick->pivot = {0, 1};
    stick->size = {300, 300};
    Node* top = hud.world.createRoot("Modal");
    top->addComponent<Canvas>()->sortOrder = 5;
    auto* cover = top->createChild("cover")->addComponent<Image>();
    cover->fillParent = true;
    cover->raycastTarget = true;
    Node* resume = top->createChild("resume");
    resume->addComponent<Button>();
    resume->addComponent<PressProbe>();
    EXPECT_FALSE(hud.ui.reachable(*throttle));
    EXPECT_TRUE(hud.ui.reachable(*resume->getComponent<Button>()));

    hud.ui.keyDown(ui::Key::Up);
    hud.ui.keyDown(ui::Key::Left);  // no steering buttons: the keys would move the stick
    hud.ui.padButtonDown(ui::PadButton::Start);
    hud.frame();
    EXPECT_FALSE(throttle->pressed());
    EXPECT_EQ(stick->horizontal(), 0);
    EXPECT_EQ(resume->getComponent<PressProbe>()->downs, 1) << "the panel's own button is reachable";
    hud.ui.keyUp(ui::Key::Up);
    hud.ui.keyUp(ui::Key::Left);
    hud.frame();

    top->setActive(false);
    EXPECT_TRUE(hud.ui.reachable(*throttle));
    hud.ui.keyDown(ui::Key::Left);
    hud.frame();
    EXPECT_EQ(stick->horizontal(), -1);
    top->setActive(true);
    hud.ui.keyUp(ui::Key::Left);
    hud.frame();
    EXPECT_EQ(stick->horizontal(), 0) << "a release is heard under the panel too";
}

// The table's names are looked up again after every change of the tree, not on every press: a
// key presses the node its name means now, once it is built, after it is replaced, and after
// another node is renamed to it.
TEST(UiKeys, AKeyPressesTheNodeItsNameMeansNow) {
    Hud hud;
    const auto wheelie = [&] {
        hud.ui.keyDown(ui::Key::Space);
        hud.frame();
        hud.ui.keyUp(ui::Key::Space);
        hud.frame();
    };
    wheelie();  // no such node yet
    Button* first = hud.button("uop", {1, 0.5f});
    wheelie();
    EXPECT_EQ(hud.probe("uop").downs, 1);

    hud.world.destroy(&first->node());
    hud.frame();
    Node* second = &hud.button("uop", {1, 0.5f})->node();
    Node* spare = &hud.button("spare", {0.5f, 0.5f})->node();
    wheelie();
    EXPECT_EQ(second->getComponent<PressProbe>()->downs, 1);

    second->setName("old uop");
    spare->setName("uop");
    wheelie();
    EXPECT_EQ(spare->getComponent<PressProbe>()->downs, 1);
    EXPECT_EQ(second->getComponent<PressProbe>()->downs, 1);
}

TEST(UiKeys, InJoystickModeSteerKeysMoveTheStick) {
    Hud hud;
    Button* left = hud.button("left", {0, 1});
    hud.button("right", {0, 1}, {220, 0});
    Node* j = hud.canvas->createChild("joystick");
    auto* stick = j->addComponent<Joystick>();
    // Button mode: the keys press the buttons, the stick stays put.
    hud.ui.keyDown(ui::Key::Left);
    hud.frame();
    EXPECT_TRUE(left->pressed());
    EXPECT_EQ(stick->horizontal(), 0);
    hud.ui.keyUp(ui::Key::Left);
    hud.frame();

    // Joystick mode hides the buttons.
    hud.world.find("left")->setActive(false);
    hud.world.find("right")->setActive(false);
    struct Step {
        ui::Key key;
        bool down;
        float expected;
    };
    const Step steps[] = {
        {ui::Key::Left, true, -1},
        {ui::Key::D, true, 0},
        {ui::Key::Left, false, 1},
        {ui::Key::D, false, 0},
    };
    for (const auto& s : steps) {
        if (s.down) hud.ui.keyDown(s.key);
        else hud.ui.keyUp(s.key);
        hud.frame();
        EXPECT_FLOAT_EQ(stick->horizontal(), s.expected);
    }
}

TEST(UiPad, TriggersAndStickPressTheControls) {
    Hud hud;
    hud.button("forward", {1, 1});
    hud.button("right", {0, 1}, {220, 0});
    hud.button("uop", {1, 0.5f});
    hud.ui.padAxis(ui::PadAxis::TriggerRight, 0.8f);
    hud.ui.padAxis(ui::PadAxis::LeftX, 0.9f);
    hud.ui.padButtonDown(ui::PadButton::A);
    auto expectAll = [&](float v) {
        for (const char* n : {"forward", "right", "uop"}) EXPECT_EQ(hud.probe(n).value, v) << n;
    };
    hud.frame();
    expectAll(1);
    hud.ui.padAxis(ui::PadAxis::LeftX, 0.4f);  // inside the hysteresis band: still held
    hud.frame();
    EXPECT_EQ(hud.probe("right").value, 1);
    hud.ui.padAxis(ui::PadAxis::TriggerRight, 0);
    hud.ui.padAxis(ui::PadAxis::LeftX, 0.1f);
    hud.ui.padButtonUp(ui::PadButton::A);
    hud.frame();
    expectAll(0);
}

TEST(UiPointer, ASceneLoadDropsCapturesAndHiddenButtonsLetGo) {
    Hud hud;
    hud.world.registerScene("Next", [](World& w) { w.createRoot("Empty"); });
    Button* b = hud.button("forward", {1, 1});
    hud.ui.pointerDown(1, {1800, 950});
    hud.frame();
    b->node().setActive(false);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(b->getComponent<PressProbe>()->value, 0) << "hiding a held button releases its handler";
    b->node().setActive(true);

    hud.world.loadSceneNow("Next");
    EXPECT_EQ(hud.ui.captured(1), nullptr);
    hud.ui.pointerUp(1, {1800, 950});
    hud.ui.keyUp(ui::Key::Up);
    hud.frame();  // nothing left to deliver to, nothing breaks
}

TEST(UiPointer, DropdownOpensAndPicksAnOptionOverWhatLiesBelow) {
    Hud hud;
    Node* n = hud.canvas->createChild("dropdown");
    auto* d = n->addComponent<Dropdown>();
    d->anchor = d->pivot = {0, 0};
    d->size = {400, 80};
    d->options = {"SMX", "QUAD", "KART"};
    Button* below = hud.button("below", {0, 0}, {0, 240}, {400, 80});  // where "KART" opens
    int picked = -1;
    d->onValueChanged.add([&](int v) { picked = v; });
    hud.ui.pointerDown(0, {200, 40});
    hud.ui.pointerUp(0, {200, 40});
    hud.frame();
    ASSERT_TRUE(d->expanded);
    hud.ui.pointerDown(0, {200, 280});
    hud.ui.pointerUp(0, {200, 280});
    hud.frame();
    EXPECT_EQ(picked, 2);
    EXPECT_FALSE(d->expanded);
    EXPECT_FALSE(below->pressed());
    EXPECT_EQ(below->getComponent<PressProbe>()->downs, 0);
}

TEST(UiText, TypingEditsTheFocusedField) {
    Hud hud;
    auto* f = hud.canvas->createChild("name")->addComponent<InputField>();
    f->characterLimit = 6;
    std::string submitted;
    f->onEndEdit.add([&](const std::string& t) { submitted = t; });
    hud.ui.textInput("ignored");  // nothing focused yet
    hud.ui.pointerDown(0, {960, 540});
    hud.ui.pointerUp(0, {960, 540});
    hud.ui.textInput("Ri");
    hud.ui.textInput("dé");
    hud.ui.backspace();  // the two-byte é goes in one step
    hud.ui.textInput("rrrr");
    hud.ui.submitText();
    hud.frame();
    EXPECT_EQ(submitted, "Ridrrr");
    EXPECT_FALSE(f->focused);
}

TEST(UiText, ASubmitThatAsksForTheFocusBackKeepsTyping) {
    Hud hud;
    auto* f = hud.canvas->createChild("chat")->addComponent<InputField>();
    std::vector<std::string> sent;
    f->onEndEdit.add([&](const std::string& t) {
        sent.push_back(t);
        f->setText("");
        hud.ui.focusField(f);
    });
    hud.ui.pointerDown(0, {960, 540});
    hud.ui.pointerUp(0, {960, 540});
    hud.ui.textInput("hi");
    hud.ui.submitText();
    hud.ui.textInput("again");
    hud.ui.submitText();
    hud.frame();
    EXPECT_EQ(sent, (std::vector<std::string>{"hi", "again"}));
    EXPECT_TRUE(f->focused);
    EXPECT_EQ(hud.ui.focusedField(), f);
}

TEST(UiText, ADestroyedFocusedFieldTakesNoMoreTyping) {
    Hud hud;
    auto* f = hud.canvas->createChild("name")->addComponent<InputField>();
    hud.ui.pointerDown(0, {960, 540});
    hud.ui.pointerUp(0, {960, 540});
    hud.frame();
    ASSERT_EQ(hud.ui.focusedField(), f);
    hud.world.destroy(&f->node());
    hud.frame();
    // Keys would still go to the gone field, and the ride's controls would not hear them.
    EXPECT_EQ(hud.ui.focusedField(), nullptr);
    hud.ui.textInput("x");
    hud.ui.backspace();
    hud.ui.submitText();
    hud.frame();
}

}  // namespace
}  // namespace dl
