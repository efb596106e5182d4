// Menus without a pointer: the focus moves between what a touch could press, Enter or A uses it,
// an open list takes the arrows, and scripts use widgets through the same path as a touch.
#include <gtest/gtest.h>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"
#include "support/Hud.h"

namespace dl {
namespace {

// The ride's arrows press the throttle; a menu's move the focus.
ui::Bindings rideBindings() {
    using ui::Key;
    using ui::PadButton;
    // Apart from the help toggle, each row presses a node by name. Menu builds no node called
    // "forward", "uop", "resume" or "pause", so in a plain Menu Up, A and Escape are free to serve
    // the focus and the list. A test that wants the ride's meaning has to add the node first.
    return {{
        {"Throttle", {"forward"}, {Key::Up}},
        {"Wheelie", {"uop"}, {Key::Space}, {PadButton::A}},
        {"Pause / resume", {"resume", "pause"}, {Key::Escape}},
        {"Help", {}, {Key::H}, {PadButton::DpadDown}, {}, 0, true},
    }};
}

template <class W>
W* put(Node& parent, const char* name, Vec2 offset, Vec2 size = {400, 90}) {
    auto* w = parent.createChild(name)->addComponent<W>();
    // With anchor and pivot both at the top-left corner, offset is simply the widget's corner in
    // layout units, y growing downwards. "paint" at {100, 100} thus covers 100..500 by 100..190.
    w->anchor = w->pivot = {0, 0};
    w->offset = offset;
    w->size = size;
    return w;
}

// A garage-like column: a dropdown, a slider, a toggle and a button, and one button to the right.
struct Menu : test::Hud {
    // These initialisers run after the Hud base is built, so canvas already exists. The positions
    // matter to the tests: four widgets in one column 200 apart, and "side" level with "red", so
    // that Left and Right have one clear answer.
    Dropdown* paint = put<Dropdown>(*canvas, "paint", {100, 100});
    Slider* red = put<Slider>(*canvas, "red", {100, 300});
    Toggle* gloves = put<Toggle>(*canvas, "gloves", {100, 500});
    Button* play = put<Button>(*canvas, "play", {100, 700});
    Button* side = put<Button>(*canvas, "side", {900, 300});
    // lastPaint starts at -1, which is no option's index, so a test can tell "not heard" from "row
    // 0 picked".
    int paintChanges = 0, lastPaint = -1, plays = 0;

    Menu() : test::Hud(rideBindings()) {
        paint->options = {"RED", "BLUE", "GREEN", "CUSTOM"};
        // The listeners hold this, so a Menu must stay where it was built; a copy's widgets would
        // still count into the first one.
        paint->onValueChanged.add([this](int v) {
            ++paintChanges;
            lastPaint = v;
        });
        play->onClick.add([this] { ++plays; });
    }
    void key(ui::Key k) {
        // Press and release both arrive before the frame, as a quick tap does. A test that needs a
        // key held over a frame calls keyDown and keyUp itself.
        ui.keyDown(k);
        ui.keyUp(k);
        frame();
    }
    void pad(ui::PadButton b) {
        ui.padButtonDown(b);
        ui.padButtonUp(b);
        frame();
    }
};

TEST(UiFocus, ArrowsMoveToTheNearestWidgetThatWayAndStopAtTheEdge) {
    Menu m;
    EXPECT_FALSE(m.ui.focusShown());
    m.key(ui::Key::Down);  // the first key only shows where the focus starts
    EXPECT_EQ(m.ui.focused(), m.paint);
    EXPECT_TRUE(m.ui.focusShown());
    // The walk starts on "paint". From "gloves" the one widget to the right is "side"; Left from
    // there lands on "red", which shares its y of 300, and not back on "gloves", so the move goes
    // by position and not by where the focus came from.
    struct Step {
        ui::Key key;
        const char* lands;
    } steps[] = {{ui::Key::Down, "red"},  {ui::Key::Down, "gloves"}, {ui::Key::Down, "play"},
                 {ui::Key::Down, "play"},  // nothing below
                 {ui::Key::Up, "gloves"}, {ui::Key::Right, "side"},  {ui::Key::Left, "red"}};
    for (const Step& s : steps) {
        m.key(s.key);
        // Has to be an ASSERT, because the next line dereferences the focused widget.
        ASSERT_NE(m.ui.focused(), nullptr);
        EXPECT_EQ(m.ui.focused()->node().name(), s.lands) << ui::keyName(s.key);
    }
    // A touch hides the ring; the focus stays where the finger went.
    m.ui.pointerDown(0, {300, 145});
    m.ui.pointerUp(0, {300, 145});
    m.frame();
    EXPECT_FALSE(m.ui.focusShown());
    EXPECT_EQ(m.ui.focused(), m.paint);
}

TEST(UiFocus, SkipsHiddenWidgetsAndThoseUnderAnOpenPanel) {
    Menu m;
    m.gloves->node().setActive(false);
    // The first Down shows the focus on "paint", the second reaches "red", and the third has to
    // pass the gap at 500 to land on "play" at 700.
    m.key(ui::Key::Down);
    m.key(ui::Key::Down);
    m.key(ui::Key::Down);
    EXPECT_EQ(m.ui.focused(), m.play) << "the hidden toggle is skipped";

    // A modal panel over the play button: only its own button can take the focus.
    Node* panel = m.canvas->createChild("panel");
    auto* shade = panel->addComponent<Image>();
    shade->fillParent = true;
    // Filling the canvas is not enough: being a raycast target is what makes the image take the
    // touches meant for the widgets drawn before it.
    shade->raycastTarget = true;
    Button* ok = put<Button>(*panel, "ok", {800, 800});
    // "ok" lies lower than "play", yet Up lands on it: the focused widget is now covered, so the
    // focus goes to what can still be reached, whatever the direction.
    m.key(ui::Key::Up);
    EXPECT_EQ(m.ui.focused(), ok);
    m.key(ui::Key::Up);
    m.key(ui::Key::Left);
    EXPECT_EQ(m.ui.focused(), ok) << "nothing under the panel is reachable";
}

TEST(UiFocus, EnterOrAUsesTheFocusedWidgetAndTheListTakesTheArrows) {
    struct Case {
        const char* device;
        bool pad;
    } cases[] = {{"keys", false}, {"pad", true}};
    for (const Case& c : cases) {
        // A new Menu for each device, so the counters and the focus start afresh.
        Menu m;
        const auto down = [&] { c.pad ? m.pad(ui::PadButton::DpadDown) : m.key(ui::Key::Down); };
        const auto up = [&] { c.pad ? m.pad(ui::PadButton::DpadUp) : m.key(ui::Key::Up); };
        const auto use = [&] { c.pad ? m.pad(ui::PadButton::A) : m.key(ui::Key::Enter); };
        const auto back = [&] { c.pad ? m.pad(ui::PadButton::B) : m.key(ui::Key::Escape); };
        down();  // focus on the dropdown
        use();
        ASSERT_TRUE(m.paint->expanded) << c.device;
        // The list opens on the current value, 0, so two Downs highlight row 2, "GREEN"; the value
        // follows when the row is used.
        down();
        down();
        EXPECT_EQ(m.paint->value(), 0) << c.device << ": moving over the rows picks nothing yet";
        use();
        EXPECT_FALSE(m.paint->expanded) << c.device;
        EXPECT_EQ(m.paint->value(), 2) << c.device;
        EXPECT_EQ(m.paintChanges, 1) << c.device << ": the dropdown's own listeners heard it once";

        use();
        down();
        back();
        EXPECT_FALSE(m.paint->expanded) << c.device << ": closing keeps the value";
        EXPECT_EQ(m.paint->value(), 2) << c.device;
        EXPECT_EQ(m.ui.focused(), m.paint) << c.device << ": the list's keys did not move the focus";

        // From "paint" the first Down reaches "red" and the second "gloves", which also shows that
        // the arrows went back to the focus once the list closed.
        down();
        down();  // the toggle
        use();
        EXPECT_TRUE(m.gloves->isOn) << c.device;
        down();
        use();
        EXPECT_EQ(m.plays, 1) << c.device << ": a click, as a tap would be";
        up();
        up();
        EXPECT_EQ(m.ui.focused(), m.red) << c.device;
    }
}

TEST(UiFocus, LeftAndRightMoveAFocusedSliderByItsStep) {
    Menu m;
    // Sets the start without telling listeners, so that heard counts key presses alone.
    m.red->setValueWithoutNotify(0.5f);
    int heard = 0;
    m.red->onValueChanged.add([&](float) { ++heard; });
    // With the focus set by a call, the first arrow already acts on the slider instead of just
    // showing the ring.
    m.ui.setFocus(m.red);
    m.key(ui::Key::Right);
    EXPECT_FLOAT_EQ(m.red->value(), 0.55f);
    m.red->keyStep = 0.25f;
    for (int i = 0; i < 4; ++i) m.key(ui::Key::Left);  // 0.30, 0.05, then 0 twice
    EXPECT_FLOAT_EQ(m.red->value(), 0.0f) << "limited to its range";
    // One Right and three Lefts change the value; the fourth Left finds it at 0 already, so five
    // presses make four calls.
    EXPECT_EQ(heard, 4) << "no change, no call";
    EXPECT_EQ(m.ui.focused(), m.red);
}

TEST(UiFocus, BoundKeysStillPressTheirControlsAndHelpYieldsToTheMenu) {
    Menu m;
    // Now "forward" exists, so Up belongs to the throttle and no longer to the focus.
    Button* throttle = m.button("forward", {1, 1});
    m.ui.keyDown(ui::Key::Up);
    m.frame();
    EXPECT_TRUE(throttle->pressed()) << "the ride's arrow drives";
    EXPECT_FALSE(m.ui.focusShown()) << "and moves no focus";
    m.ui.keyUp(ui::Key::Up);
    m.frame();
    EXPECT_FALSE(throttle->pressed());

    // D-pad down is the help toggle where nothing can be focused, the menu's down where something can.
    m.pad(ui::PadButton::DpadDown);
    EXPECT_FALSE(m.ui.helpVisible());
    EXPECT_EQ(m.ui.focused(), m.paint);
    // With every candidate hidden there is nothing to focus, so the same D-pad press falls through
    // to the help toggle.
    for (Widget* w : m.ui.focusCandidates()) w->node().setActive(false);
    m.pad(ui::PadButton::DpadDown);
    EXPECT_TRUE(m.ui.helpVisible());
}

TEST(UiFocus, AnOpenListStaysOnTheScreen) {
    Menu m;
    m.ui.setScreenSize({720, 1280});  // tall: the layout is 1920 wide and 3413 high
    m.paint->options.assign(12, "OPTION");
    // Anchored to the bottom left and raised by 100, the box leaves 100 units beneath it, far too
    // few for 12 rows, so the list has to open upwards.
    m.paint->anchor = m.paint->pivot = {0, 1};
    m.paint->offset = {100, -100};
    m.frame();
    const Canvas& c = *m.canvas->getComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        const Widget::Rect r = m.paint->optionRect(i);
        EXPECT_GE(r.y, 0) << i;
        EXPECT_LE(r.y + r.h, c.layoutSize.y) << i;
    }
    EXPECT_LT(m.paint->optionRect(0).y, m.paint->layoutRect().y) << "above the box";

    // Too many rows for either side, then for the whole screen: still all on it, in order.
    for (std::size_t count : {30u, 60u}) {
        m.paint->options.assign(count, "OPTION");
        m.paint->anchor = m.paint->pivot = {0, 0};
        m.paint->offset = {100, 1200};
        for (int i = 0; i < int(count); ++i) {
            const Widget::Rect r = m.paint->optionRect(i);
            // The small margin allows for float rounding where the rows are fitted to the edges.
            EXPECT_GE(r.y, -0.01f) << count << " rows, row " << i;
            EXPECT_LE(r.y + r.h, c.layoutSize.y + 0.01f) << count << " rows, row " << i;
            // Strictly growing y rules out rows piled on one another to stay inside the screen.
            if (i > 0) {
                EXPECT_GT(r.y, m.paint->optionRect(i - 1).y);
            }
        }
    }
}

TEST(UiScript, SelectSlideToggleTypeActAsATouchAndNotWhereNoTouchReaches) {
    Menu m;
    auto* name = put<InputField>(*m.canvas, "name", {900, 500});
    name->characterLimit = 5;
    std::string ended;
    name->onEndEdit.add([&](const std::string& t) { ended = t; });
    // Starts outside the slider's range, so a missed call cannot pass for a value.
    float heardRed = -1;
    m.red->onValueChanged.add([&](float v) { heardRed = v; });

    EXPECT_TRUE(m.ui.select(*m.paint, 3));
    EXPECT_EQ(m.lastPaint, 3);
    EXPECT_FALSE(m.paint->expanded);
    EXPECT_TRUE(m.ui.slide(*m.red, 0.25f));
    EXPECT_FLOAT_EQ(heardRed, 0.25f);
    EXPECT_TRUE(m.ui.toggle(*m.gloves));
    EXPECT_TRUE(m.gloves->isOn);
    // Nine characters go in and five stay. Typing also ends the edit, so onEndEdit fires and no
    // field is left focused.
    EXPECT_TRUE(m.ui.type(*name, "Rider One"));
    EXPECT_EQ(ended, "Rider") << "the field's limit holds for scripts too";
    EXPECT_EQ(m.ui.focusedField(), nullptr);

    // Under a modal panel, or hidden: nothing happens, as for a finger.
    Node* panel = m.canvas->createChild("panel");
    auto* shade = panel->addComponent<Image>();
    shade->fillParent = true;
    shade->raycastTarget = true;
    EXPECT_FALSE(m.ui.select(*m.paint, 1));
    EXPECT_FALSE(m.ui.slide(*m.red, 0.9f));
    EXPECT_FALSE(m.ui.toggle(*m.gloves));
    EXPECT_FALSE(m.ui.type(*name, "x"));
    // Takes the panel away before hiding the dropdown, so that the next refusal can come from the
    // hidden node alone.
    panel->setActive(false);
    m.paint->node().setActive(false);
    EXPECT_FALSE(m.ui.select(*m.paint, 1));
    // A false result is not enough: the values must also be those set before the panel opened.
    EXPECT_EQ(m.lastPaint, 3);
    EXPECT_FLOAT_EQ(m.red->value(), 0.25f);
    EXPECT_TRUE(m.gloves->isOn);
    EXPECT_EQ(name->text, "Rider");
}

}  // namespace
}  // namespace dl
