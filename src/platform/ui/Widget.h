#pragma once
// UI widgets: components with a rectangle in reference pixels (1920 × 1080, scaled to the
// screen). Their logic is headless; platform/ui's drawing and input system shows them and feeds
// them pointer events. Every pointer is captured by the widget that took its pointer-down until
// its pointer-up, so a throttle and a steering button can be held together.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/ui/Event.h"

namespace dl {

struct PointerEvent {
    int pointerId = 0;        // 0 the mouse, 1.. touch fingers, 100.. keys and pads acting as touches
    Vec2 position{0, 0};      // reference pixels, origin top left
    Vec2 delta{0, 0};
    bool releasedInside = true;  // on pointer-up: whether it ended over the widget it went down on
};

// Any behaviour on a widget's node that implements this receives that widget's pointer events.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
};

// Root of a UI tree; its widgets are laid out on the screen in reference pixels.
class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1920, 1080};
    int sortOrder = 0;
    // The screen in reference pixels, as the input system last laid it out: the reference
    // resolution stretched to the window's aspect.
    Vec2 layoutSize{1920, 1080};
};

class Widget : public Behaviour, public PointerHandler {
public:
    // Placement: anchor (0..1 of the parent rectangle, 0,0 top left), pivot (0..1 of own size),
    // offset from the anchor and size, in reference pixels.
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 100};
    bool fillParent = false;    // covers its parent's rectangle (backgrounds, dimmers); ignores the above
    bool raycastTarget = true;  // takes pointer events
    bool interactable = true;

    // Rectangle in reference pixels within a screen of the canvas's reference size.
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    Rect rect(Vec2 canvasSize = {1920, 1080}) const;
    // Its rectangle in its canvas's current layout.
    Rect layoutRect() const;
};

class Text : public Widget {
public:
    Text() { raycastTarget = false; }
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 36;
    Vec4 color{1, 1, 1, 1};
    Align align = Align::Center;
    bool richText = true;  // <color=#rrggbb>…</color>, <b>…</b>
    bool bold = false;
    int maxVisibleLines = 0;  // lines drawn at most, counted from the top, wrapped ones included; 0: all
    // A log's window: the line limit counts from the end, and lines that overflow the rectangle's
    // height go from the top, so the newest stays at the bottom, inside the box.
    bool keepLastLines = false;

    // Which of `laidOut` lines, wrapped ones included, are drawn in a rectangle `boxHeight` tall.
    struct LineSpan {
        std::size_t first = 0, count = 0;
    };
    static LineSpan visibleLines(std::size_t laidOut, int maxLines, bool keepLast, float boxHeight, float lineHeight);
};

class Image : public Widget {
public:
    Image() { raycastTarget = false; }
    Vec4 color{1, 1, 1, 1};
    std::string sprite;        // a named icon the drawing knows, or empty for a plain panel
    // A PNG file drawn over the whole rectangle instead of the panel, cropped to keep its shape
    // and tinted by the colour; one that cannot be read draws nothing, and the log says why once.
    std::string picture;
    float fillAmount = 1;
    float cornerRadius = 12;
};

class Button : public Widget {
public:
    Button() { raycastTarget = true; }
    Event<> onClick;    // pointer released over the button it went down on
    Event<> onPress;    // pointer down
    Event<> onRelease;  // pointer up, wherever it is
    Vec4 normalColor{0.1f, 0.1f, 0.12f, 0.55f};
    Vec4 pressedColor{0.95f, 0.55f, 0.1f, 0.8f};
    std::string label;  // drawn centred when no child Text says otherwise
    std::string icon;   // a named icon the drawing knows ("pause", "retry", "camera", "left"…)
    float fontSize = 40;
    Vec4 labelColor{1, 1, 1, 1};
    float cornerRadius = 24;
    bool pressed() const { return !pointers_.empty(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;  // a hidden button lets go of its pointers

    // Whether the latest release ended over this button (the pointer-up event's flag).
    bool releasedInside = false;

private:
    std::vector<int> pointers_;
};

class Toggle : public Widget {
public:
    bool isOn = false;
    Event<bool> onValueChanged;
    std::string label;
    void setIsOn(bool on);
    void onPointerUp(const PointerEvent& e) override;
};

class Slider : public Widget {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float value() const { return value_; }
    void setValue(float v);                      // clamps, snaps, notifies on change; NaN is ignored
    void setValueWithoutNotify(float v);
    Event<float> onValueChanged;
    // One press of a left or right key or the D-pad; 0: a twentieth of the range (1 with whole numbers).
    float keyStep = 0;
    void stepBy(int steps);
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

private:
    float clampValue(float v) const;
    float value_ = 0;
};

class Dropdown : public Widget {
public:
    std::vector<std::string> options;
    int value() const { return value_; }
    void setValue(int v);  // clamps, notifies on change
    void setValueWithoutNotify(int v);
    Event<int> onValueChanged;
    bool expanded = false;
    int highlighted = 0;  // the row keys and pads move over in the open list
    void open();
    void close() { expanded = false; }
    // Picks an option of the open list, as a tap on its row does, and closes the list.
    void choose(int i);
    // The open list: one row per option, each as tall as the box, below the box; above it when
    // they would run off the bottom of the screen, and where they fit neither way, ending at the
    // bottom of the screen, with rows shrunk if the screen cannot hold them all.
    Rect optionRect(int i) const;
    void onPointerUp(const PointerEvent& e) override;  // a tap opens or closes the list

private:
    int value_ = 0;
};

class InputField : public Widget {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // in characters, never bytes, and no character cut in half; 0: none
    bool focused = false;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    void setText(const std::string& t);  // applies the limit, notifies
    void submit() { onEndEdit.invoke(text); }
};

// The on-screen joystick: a handle dragged within a base; horizontal and vertical in -1..1,
// both 0 when not touched.
class Joystick : public Widget {
public:
    float handleRange = 1;  // fraction of the base's radius the handle may travel
    float deadZone = 0;
    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 value() const { return value_; }
    void setValue(Vec2 v);  // clamps to the unit circle (keys, pads, the runner); NaN or infinity is ignored
    bool held() const { return pointer_ >= 0; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

private:
    void follow(const PointerEvent& e);
    Vec2 value_{0, 0};
    int pointer_ = -1;
};

namespace ui {
// Deliver a pointer-down / pointer-up to a widget node as a touch would: every PointerHandler on
// that node gets it (the button's own events and behaviours such as press handlers). Used by the
// input system, key bindings and the headless runner alike.
void pointerDown(Node& node, const PointerEvent& e = {});
void pointerUp(Node& node, const PointerEvent& e = {});
void drag(Node& node, const PointerEvent& e);
}  // namespace ui

}  // namespace dl
