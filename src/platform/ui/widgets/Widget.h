#pragma once
// The base of the UI widgets: a component with a rectangle in reference pixels (1920 × 1080,
// scaled to the screen). Widgets' logic is headless; platform/ui's input system feeds them pointer
// events and ui/draw shows them. Every pointer is captured by the widget that took its
// pointer-down until its pointer-up, so a throttle and a steering button can be held together.
#include <optional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class Node;

struct PointerEvent {
    int pointerId = 0;    // 0 the mouse, 1.. touch fingers, 100.. keys and pads acting as touches
    Vec2 position{0, 0};  // reference pixels, origin top left
    Vec2 delta{0, 0};
    bool releasedInside = true;  // on pointer-up: whether it ended over the widget it went down on
};

// A behaviour that receives the pointer events of the widget on its node: the widget itself, and
// any other behaviour there that derives from this (press handlers, probes).
class PointerHandler : public Behaviour {
public:
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
};

class Widget : public PointerHandler {
public:
    // What the widget is, so drawing, the scene dump and the key focus tell widgets apart by a
    // switch; each widget class sets its own in its constructor.
    enum class Kind { Text, Image, Button, Toggle, Slider, Dropdown, InputField, Joystick, PrizeWheel };
    Kind kind() const { return kind_; }

    // Placement: anchor (0..1 of the parent rectangle, 0,0 top left), pivot (0..1 of own size),
    // offset from the anchor and size, in reference pixels.
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 100};
    // The placement on a canvas taller than wide (a phone held upright), in its portrait reference
    // pixels; none: the one above serves both.
    struct Placement {
        Vec2 anchor{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 offset{0, 0};
        Vec2 size{100, 100};
    };
    std::optional<Placement> portrait;
    bool fillParent = false;    // covers its parent's rectangle (backgrounds, dimmers); ignores the above
    bool raycastTarget = true;  // takes pointer events
    bool interactable = true;

    // Rectangle in reference pixels within a screen of the canvas's reference size.
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
        Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    };
    Rect rect(Vec2 canvasSize = {1920, 1080}) const;
    // Its rectangle in its canvas's current layout.
    Rect layoutRect() const;

protected:
    explicit Widget(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

// Told of every pointer-down and pointer-up ui:: delivers to a node of its World, before the
// node's handlers: what keeps the controls a ride pressed. Set as the World's service of this
// type, while it watches.
class PointerWatch {
public:
    virtual ~PointerWatch() = default;
    virtual void delivered(Node& node, const PointerEvent& e, bool down) = 0;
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
