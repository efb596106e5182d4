#pragma once
// Routes pointer, key and game-controller input to the widgets of a World, headless. Events are
// queued as they arrive and delivered in the frame's input stage, in order.
//
// Screen to reference pixels: each canvas's reference resolution (1920 × 1080) is scaled to fit
// the window by its height, or by its width when the window is narrower than the reference
// aspect; the layout area then stretches in the other direction, so edge-anchored controls stay
// on the edges of any landscape screen.
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/Widget.h"

namespace dl {

class UiSystem : public WorldSystem {
public:
    // One per World, owned by it. Installing twice returns the first.
    static UiSystem& install(World& world);
    static UiSystem* of(World& world);

    // Window size in pixels (the drawable size), used to map screen pixels to reference pixels.
    void setScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screen_; }
    // Reference pixels → screen pixels factor for a canvas, and its layout size in reference pixels.
    float scale(const Canvas& c) const;
    Vec2 layoutSize(const Canvas& c) const;

    // Pointers, in screen pixels from the top left. id 0 is the mouse, 1.. touch fingers.
    void pointerDown(int id, Vec2 screen);
    void pointerMove(int id, Vec2 screen);
    void pointerUp(int id, Vec2 screen);
    // Keys and pads press the controls of this table as touches would.
    void setBindings(ui::Bindings bindings);
    const ui::Bindings& bindings() const { return bindings_; }
    void keyDown(ui::Key key);
    void keyUp(ui::Key key);
    void padButtonDown(ui::PadButton b);
    void padButtonUp(ui::PadButton b);
    void padAxis(ui::PadAxis axis, float value);  // sticks -1..1, triggers 0..1
    // Text typed while an input field has focus; backspace and enter edit and submit.
    void textInput(const std::string& utf8);
    void backspace();
    void submitText();

    // A drag that began on no widget turns the view: it feeds the engine's "Mouse X" and
    // "Mouse Y" axes, in tenths of a reference pixel per frame (right and up positive).
    static constexpr float kLookPerPixel = 0.1f;

    bool helpVisible() const { return helpVisible_; }
    void setHelpVisible(bool on) { helpVisible_ = on; }

    // Whether a touch could press the widget now: shown, and the topmost target at its centre
    // (an open modal panel over it takes every touch). Keys, pads and scripts press only these.
    bool reachable(const Widget& w) const;
    // The widget a pointer holds, or null.
    Widget* captured(int id) const;
    // The topmost active raycast target under a screen point, and its canvas.
    Widget* hitTest(Vec2 screen, const Canvas** canvas = nullptr) const;
    // Canvases in drawing order (lowest sort order first) and, for one, its widgets in drawing
    // order (parents before children, later siblings on top).
    // Both are kept between frames and made again only after the tree changed; valid until the
    // next change.
    const std::vector<Canvas*>& canvases() const;
    const std::vector<Widget*>& widgetsIn(const Canvas& c) const;
    static std::vector<Widget*> widgetsOf(const Canvas& c);
    static Canvas* canvasOf(const Widget& w);
    InputField* focusedField() const { return focused_.get(); }
    // Gives an input field the typing focus (null: none), as a tap on it would.
    void focusField(InputField* field);

    // Key and pad focus: the widget Enter or A uses. The arrows and the D-pad move it to the
    // nearest widget that way among those a touch could press now (hidden ones and those under an
    // open modal panel are skipped), left and right move a focused slider. Drawn only while keys
    // or a pad are in use; a touch hides it.
    Widget* focused() const { return focus_.get(); }
    bool focusShown() const { return focusShown_ && focus_; }
    void setFocus(Widget* w);
    // Buttons, toggles, sliders, dropdowns and input fields that take pointers and are usable.
    static bool focusable(const Widget& w);
    // The focusable widgets a touch could press now that no control of the table presses, in
    // drawing order.
    std::vector<Widget*> focusCandidates() const;

    // Scripts use a widget as a finger would, now: a tap opens the dropdown and a tap on a row
    // picks it, the slider is dragged to the value, a tap flips the toggle, a tap focuses the field
    // and the text is typed over its own and submitted. Values change through the widgets' own
    // setters, so the same listeners fire. False, and nothing happens, when no touch could reach
    // the widget now.
    bool select(Dropdown& d, int index);
    bool slide(Slider& s, float value);
    bool toggle(Toggle& t);
    bool type(InputField& f, const std::string& text);

    // Delivers the queued events now (the input stage does this every frame).
    void deliver();
    void input(World&) override { deliver(); }
    void sceneUnloaded(World&) override;

    explicit UiSystem(World& world) : world_(world) {}
    ~UiSystem() override;

    struct Event {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp, PadDown, PadUp, PadAxis, Text, Back, Submit };
        Kind kind = Kind::Down;
        int id = 0;
        Vec2 pos{0, 0};
        int code = 0;
        float value = 0;
        std::string text;
    };
private:
    void push(Event::Kind kind, int id = 0, Vec2 pos = {}, int code = 0, float value = 0, std::string text = {});
    struct Capture {
        Ref<Node> node;
        Ref<Widget> widget;
        Vec2 last{0, 0};  // reference pixels in its canvas
    };
    void handle(const Event& e);
    bool press(int pointerId, int control);
    void release(int pointerId, bool inside = true);
    void deviceButton(bool down, int pointerId, const std::vector<int>& controls, ui::NavCommand nav);
    void repressHeldControls();
    bool navigateOpenList(ui::NavCommand nav);
    bool navigate(ui::NavCommand nav, int pointerId);
    void pressWidget(int pointerId, Widget& w);
    void tap(Widget& w);
    bool controlDown(int pointerId, int control);
    void controlUp(int pointerId, int control);
    void holdFromAxis(int control, bool on);
    void steerFromKeys();
    bool pickFromOpenList(Vec2 screen, Widget* hit);
    bool stickNodeShown() const;
    Joystick* reachableJoystick() const;
    Node* target(int control) const;
    Vec2 toReference(const Canvas& c, Vec2 screen) const;

    World& world_;
    Vec2 screen_{1920, 1080};
    std::deque<Event> queue_;
    std::map<int, Capture> captures_;
    std::map<int, Vec2> looking_;  // pointers dragging on no widget, last screen position
    Vec2 look_{0, 0};
    ui::Bindings bindings_;
    Ref<Widget> focus_;
    bool focusShown_ = false;
    std::set<std::string> boundNodes_;  // names the control table presses, never focused
    std::set<int> steerHeld_;  // stick controls held by keys while the joystick stands in for them
    Ref<Joystick> keyJoystick_;
    float padSteer_ = 0;
    std::set<int> padAxisHeld_;  // controls held by a trigger or the stick
    std::map<int, std::vector<int>> heldControls_;  // key and pad pointers: the controls they press
    bool repressHeld_ = false;  // a scene went with some of them held
    bool helpVisible_ = false;
    Ref<InputField> focused_;  // empty once the field is destroyed
    bool refocused_ = false;   // focusField() ran during a submit
    // canvases() and widgetsIn(), as of a tree version.
    mutable std::uint64_t canvasesVersion_ = ~std::uint64_t(0), widgetsVersion_ = ~std::uint64_t(0);
    mutable std::vector<Canvas*> canvasesInSceneOrder_, canvasesSorted_;
    struct CanvasWidgets {
        const Canvas* canvas;
        std::vector<Widget*> widgets;
    };
    mutable std::vector<CanvasWidgets> widgets_;
    mutable std::size_t widgetsUsed_ = 0;
};

}  // namespace dl
