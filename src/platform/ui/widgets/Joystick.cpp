/*
 * Turns the position of one pointer into a stick vector no longer than 1. The pointer that takes
 * the stick owns it until it lifts or the widget is disabled; events of other pointers are ignored
 * meanwhile.
 */
#include "platform/ui/widgets/Joystick.h"

#include <algorithm>
#include <cmath>

namespace dl {

void Joystick::setValue(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    // Brought within ±1 first: the length of a huge vector overflows a float.
    const float big = std::max(std::abs(v.x), std::abs(v.y));
    // Both divisions keep the direction: (3, 4) becomes (0.75, 1), then (0.6, 0.8).
    if (big > 1.0f) v /= big;
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    if (len < deadZone) v = {0, 0};
    value_ = v;
}

void Joystick::follow(const PointerEvent& e) {
    const Rect r = layoutRect();
    const Vec2 centre = r.centre();
    // At least one pixel, so a base without size never divides by zero.
    const float radius = std::max(1.0f, 0.5f * std::min(r.w, r.h) * handleRange);
    Vec2 d = (e.position - centre) / radius;
    d.y = -d.y;  // screen y grows downwards; up is positive
    setValue(d);
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (!interactable || pointer_ >= 0) return;
    pointer_ = e.pointerId;
    follow(e);
}

void Joystick::onDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    // Interactable is not asked here, so a stick switched off while held still lets go.
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    value_ = {0, 0};
}

void Joystick::onDisable() {
    pointer_ = -1;
    value_ = {0, 0};
}

}  // namespace dl
