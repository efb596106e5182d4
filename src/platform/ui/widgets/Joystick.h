#pragma once
// The on-screen joystick: a handle dragged within a base; horizontal and vertical in -1..1,
// both 0 when not touched.
#include "platform/ui/widgets/Widget.h"

namespace dl {

class Joystick : public Widget {
public:
    Joystick() : Widget(Kind::Joystick) {}
    float handleRange = 1;  // fraction of the base's radius the handle may travel
    float deadZone = 0;
    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 value() const { return value_; }
    // Clamps to the unit circle (keys, pads, the runner); NaN or infinity is ignored.
    void setValue(Vec2 v);
    // Whether a pointer holds the handle.
    bool held() const { return pointer_ >= 0; }
    // The first pointer down takes the handle to where it is, while the stick is interactable.
    void onPointerDown(const PointerEvent& e) override;
    // The pointer holding the handle moves it.
    void onDrag(const PointerEvent& e) override;
    // The pointer holding the handle lets go: back to the centre.
    void onPointerUp(const PointerEvent& e) override;
    // A hidden stick lets go and centres.
    void onDisable() override;

private:
    void follow(const PointerEvent& e);
    Vec2 value_{0, 0};
    int pointer_ = -1;
};

}  // namespace dl
