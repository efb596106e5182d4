#pragma once
// Routes pointer, key and game-controller input to the widgets of a World, headless. Events are
// queued as they arrive and delivered in the frame's input stage, in order. The pointers (capture,
// hit test, the canvases, typing into the focused field) are this class's own; it owns and
// forwards to three helpers: keys and pads pressing the controls of the binding table
// (DeviceControls), the key and pad focus (FocusNavigation), and scripts using widgets
// (ScriptedTouches).
//
// Screen to reference pixels: each canvas's reference resolution (1920 × 1080) is scaled to fit
// the window by its height, or by its width when the window is narrower than the reference
// aspect; the layout area then stretches in the other direction, so edge-anchored controls stay
// on the edges of any landscape screen. A canvas with a portrait reference (1080 × 1920) uses it on
// a window taller than wide, and its widgets their portrait placements.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/DeviceControls.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/ScriptedTouches.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"
#include "platform/ui/widgets/Widget.h"

namespace dl {

namespace ui {
// Pointer ids of what presses widgets as a touch would without being one; fingers stay below.
constexpr int kKeyPointer = 100;   // + key
constexpr int kPadPointer = 200;   // + pad button
constexpr int kAxisPointer = 300;  // + control held by a trigger or the stick
constexpr int kScriptPointer = 400;
}  // namespace ui

class UiSystem : public WorldSystem {
public:
    // One per World, owned by it. Installing twice returns the first.
    static UiSystem& install(World& world);
    // The World's, or null before one is installed.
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
    // Keys and pads press the controls of this table as touches would; it is also the table
    // defaultBindings() gives back.
    void setBindings(ui::Bindings bindings);
    // The player's own keys and buttons over the same controls; the defaults stay.
    void changeBindings(ui::Bindings bindings);
    const ui::Bindings& bindings() const { return controls_.bindings(); }
    const ui::Bindings& defaultBindings() const { return defaults_; }
    // Changes with every setBindings and changeBindings, for those who show the table.
    std::uint64_t bindingsVersion() const { return bindingsVersion_; }
    // The next key or pad button that goes down is handed to `taker` instead of pressing
    // anything (rebinding a control); its release then does nothing. A later call replaces the
    // taker, stopTakingButtons() and a new scene drop it.
    using ButtonTaker = std::function<void(std::optional<ui::Key>, std::optional<ui::PadButton>)>;
    void takeNextButton(ButtonTaker taker) { taker_ = std::move(taker); }
    void stopTakingButtons() { taker_ = nullptr; }
    bool takingButton() const { return static_cast<bool>(taker_); }
    // Game controllers plugged in, as the window's input counts them (scripts may say so too).
    void setPadsConnected(int pads) { padsConnected_ = pads < 0 ? 0 : pads; }
    int padsConnected() const { return padsConnected_; }
    // A key or pad button went down or up.
    void keyDown(ui::Key key);
    void keyUp(ui::Key key);
    void padButtonDown(ui::PadButton b);
    void padButtonUp(ui::PadButton b);
    // A stick (-1..1) or trigger (0..1) moved.
    void padAxis(ui::PadAxis axis, float value);
    // Text typed while an input field has focus; backspace and enter edit and submit.
    void textInput(const std::string& utf8);
    void backspace();
    void submitText();

    // A drag that began on no widget turns the view: it feeds the engine's "Mouse X" and
    // "Mouse Y" axes, in tenths of a reference pixel per frame (right and up positive).
    static constexpr float kLookPerPixel = 0.1f;

    // Whether the help overlay, the table of keys, shows; its control toggles it.
    bool helpVisible() const { return helpVisible_; }
    void setHelpVisible(bool on) { helpVisible_ = on; }

    // Whether a touch could press the widget now: shown, and the topmost target at its centre
    // (an open modal panel over it takes every touch). Keys, pads and scripts press only these.
    bool reachable(const Widget& w) const;
    // The widget a pointer holds, or null.
    Widget* captured(int id) const;
    // The topmost active raycast target under a screen point, and its canvas.
    Widget* hitTest(Vec2 screen, const Canvas** canvas = nullptr) const;
    // Canvases in drawing order (lowest sort order first) and, for one of them, its widgets in
    // drawing order (parents before children, later siblings on top).
    // Both are kept between frames and made again only after the tree changed; valid until the
    // next change.
    const std::vector<Canvas*>& canvases() const;
    const std::vector<Widget*>& widgetsIn(const Canvas& c) const;
    // The canvas a widget is laid out in, or null.
    static Canvas* canvasOf(const Widget& w);
    // The field typing goes to, or null.
    InputField* focusedField() const { return focused_.get(); }
    // Gives an input field the typing focus (null: none), as a tap on it would.
    void focusField(InputField* field);

    // Key and pad focus (FocusNavigation): the widget Enter or A uses, moved by the arrows and the
    // D-pad; drawn only while keys or a pad are in use.
    Widget* focused() const { return navigation_.focused(); }
    // Whether the ring is drawn: something has the focus and keys or a pad are in use.
    bool focusShown() const { return navigation_.shown(); }
    // Puts the focus on a widget and shows the ring; null: no focus.
    void setFocus(Widget* w) { navigation_.setFocus(w); }
    // Buttons, toggles, sliders, dropdowns and input fields that take pointers and are usable.
    static bool focusable(const Widget& w) { return FocusNavigation::focusable(w); }
    // The focusable widgets a touch could press now that no control of the table presses, in
    // drawing order.
    std::vector<Widget*> focusCandidates() const { return navigation_.candidates(); }

    // Scripts use a widget as a finger would, now (ScriptedTouches); false, and nothing happens,
    // when no touch could reach it.
    // Opens the dropdown and picks option `index`.
    bool select(Dropdown& d, int index) { return scripts_.select(d, index); }
    // Drags the slider to the value.
    bool slide(Slider& s, float value) { return scripts_.slide(s, value); }
    // Flips the toggle.
    bool toggle(Toggle& t) { return scripts_.toggle(t); }
    // Focuses the field, types the text over its own and submits it.
    bool type(InputField& f, const std::string& text) { return scripts_.type(f, text); }

    // Delivers the queued events now (the input stage does this every frame).
    void deliver();
    void input(World&) override { deliver(); }
    // The old scene's widgets went: nothing stays captured, held, focused or typed into.
    void sceneUnloaded(World&) override;

    explicit UiSystem(World& world);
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
    // The three helpers press and release widgets as pointers of their own, and move the typing focus.
    friend class DeviceControls;
    friend class FocusNavigation;
    friend class ScriptedTouches;

    void push(Event::Kind kind, int id = 0, Vec2 pos = {}, int code = 0, float value = 0, std::string text = {});
    struct Capture {
        Ref<Node> node;
        Ref<Widget> widget;
        Vec2 last{0, 0};  // reference pixels in its canvas
    };
    void handle(const Event& e);
    void deviceButton(bool key, bool down, int code);
    bool holds(int pointerId) const { return captures_.count(pointerId) > 0; }
    // Presses a widget at its centre as pointer `pointerId`, captured until released; nothing
    // while that pointer holds one already (key repeat).
    void pressWidget(int pointerId, Widget& w);
    // Lets go of what the pointer holds, where it was pressed: a click, as a tap would be.
    void release(int pointerId, bool inside = true);
    void setTypingFocus(InputField* field);
    bool pickFromOpenList(Vec2 screen, Widget* hit);
    Vec2 toReference(const Canvas& c, Vec2 screen) const;

    World& world_;
    Vec2 screen_{1920, 1080};
    std::deque<Event> queue_;
    std::map<int, Capture> captures_;
    std::map<int, Vec2> looking_;  // pointers dragging on no widget, last screen position
    Vec2 look_{0, 0};
    bool helpVisible_ = false;
    ui::Bindings defaults_;
    std::uint64_t bindingsVersion_ = 0;
    ButtonTaker taker_;
    int padsConnected_ = 0;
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
    DeviceControls controls_;
    FocusNavigation navigation_;
    ScriptedTouches scripts_;
};

}  // namespace dl
