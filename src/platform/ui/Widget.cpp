/*
 * Places widgets in reference pixels and turns pointer events into widget state and notifications.
 * The ui functions at the end pass an event to the handlers on one node, and each widget there
 * updates itself. State is stored before an event is invoked, so a handler reading the widget back
 * sees the new value. The setters that notify stay silent when nothing changes, while the joystick
 * has no events and is read by polling.
 */
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/Utf8.h"

namespace dl {

// The pivot point is laid on the anchor point plus the offset. With the default placement on a
// 1920 by 1080 canvas, x = 0.5 * 1920 - 0.5 * 100 = 910 and y = 490.
Widget::Rect Widget::rect(Vec2 canvasSize) const {
    // Parent rectangle: the nearest ancestor widget's, else the whole canvas.
    Rect parent{0, 0, canvasSize.x, canvasSize.y};
    for (Node* p = node().parent(); p; p = p->parent()) {
        if (auto* w = p->getComponent<Widget>()) {
            parent = w->rect(canvasSize);
            break;
        }
    }
    if (fillParent) return parent;
    Rect r;
    r.w = size.x;
    r.h = size.y;
    r.x = parent.x + anchor.x * parent.w + offset.x - pivot.x * size.x;
    r.y = parent.y + anchor.y * parent.h + offset.y - pivot.y * size.y;
    return r;
}

Widget::Rect Widget::layoutRect() const {
    const Canvas* c = node().getComponentInParent<Canvas>();
    return rect(c ? c->layoutSize : Vec2{1920, 1080});
}

// The box height counts only with keepLast. For 10 lines, a limit of 6 and a box of 100 with lines
// of 30, fit is 3, so keepLast gives first 7, count 3; otherwise it is first 0, count 6. count
// cannot exceed laidOut, so the subtraction does not wrap.
Text::LineSpan Text::visibleLines(std::size_t laidOut, int maxLines, bool keepLast, float boxHeight, float lineHeight) {
    std::size_t count = laidOut;
    if (maxLines > 0) count = std::min(count, static_cast<std::size_t>(maxLines));
    if (!keepLast) return {0, count};
    // A hair of slack, so a box made exactly n lines tall holds n.
    const float fit = lineHeight > 0 ? std::floor(std::max(0.0f, boxHeight) / lineHeight + 1e-3f) : 0.0f;
    if (fit < static_cast<float>(count)) count = static_cast<std::size_t>(fit);
    return {laidOut - count, count};
}

void Button::onPointerDown(const PointerEvent& e) {
    if (!interactable) return;
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) != pointers_.end()) return;
    pointers_.push_back(e.pointerId);
    onPress.invoke();
}

void Button::onPointerUp(const PointerEvent& e) {
    auto it = std::find(pointers_.begin(), pointers_.end(), e.pointerId);
    if (it == pointers_.end()) return;
    // Removed, and the flag set, before onRelease, so its handlers see pressed() and
    // releasedInside up to date. If interactable went off during the press, onRelease still fires
    // but onClick does not.
    pointers_.erase(it);
    releasedInside = e.releasedInside;
    onRelease.invoke();
    // A release delivered without a position (scripts, keys) counts as over the button.
    if (e.releasedInside && interactable) onClick.invoke();
}

void Button::onDisable() {
    // Let go of held pointers so a hidden throttle does not stay pressed.
    while (!pointers_.empty()) {
        PointerEvent e;
        e.pointerId = pointers_.back();
        e.releasedInside = false;
        ui::pointerUp(node(), e);
        // The delivery above should already have removed the id; this guarantees that the loop
        // ends if it did not.
        if (!pointers_.empty() && pointers_.back() == e.pointerId) pointers_.pop_back();
    }
}

void Toggle::setIsOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    onValueChanged.invoke(on);
}

void Toggle::onPointerUp(const PointerEvent& e) {
    if (interactable && e.releasedInside) setIsOn(!isOn);
}

float Slider::clampValue(float v) const {
    // Sorting the bounds allows a reversed range; std::clamp is undefined when the low bound
    // exceeds the high one.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    // NaN would survive the clamp and compare unequal even to itself, notifying on every call.
    if (std::isnan(v)) return;
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Slider::setValueWithoutNotify(float v) {
    if (!std::isnan(v)) value_ = clampValue(v);
}

// Positive steps head for maxValue, even in a reversed range: with minValue 10 and maxValue 0 the
// default step is 0.5, so one step from 10 gives 9.5.
void Slider::stepBy(int steps) {
    if (!interactable) return;
    const float step = keyStep > 0 ? keyStep : wholeNumbers ? 1.0f : std::abs(maxValue - minValue) / 20;
    const float direction = maxValue >= minValue ? 1.0f : -1.0f;
    setValue(value_ + direction * step * float(steps));
}

void Slider::onPointerDown(const PointerEvent& e) { onDrag(e); }

// Uses the absolute position, so a press jumps straight to the pointer. On a track starting at x
// 100 and 200 wide, a pointer at 150 gives t = 0.25, or 2.5 in a range of 0 to 10.
void Slider::onDrag(const PointerEvent& e) {
    if (!interactable) return;
    const Rect r = layoutRect();
    if (r.w <= 0) return;
    const float t = std::clamp((e.position.x - r.x) / r.w, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void Dropdown::setValue(int v) {
    v = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Dropdown::setValueWithoutNotify(int v) {
    value_ = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
}

void Dropdown::open() {
    if (!interactable) return;
    expanded = true;
    highlighted = value_;
}

void Dropdown::choose(int i) {
    expanded = false;
    if (interactable) setValue(i);
}

// For a box at y 900, 60 tall, with 5 options and a bottom of 1080, the list needs 300. Below, it
// would end at 1260, so it goes above with its top at 600, and row 2 starts at 720.
Widget::Rect Dropdown::optionRect(int i) const {
    const Rect box = layoutRect();
    const Canvas* c = node().getComponentInParent<Canvas>();
    const float bottom = c ? c->layoutSize.y : 1080;
    const float n = float(std::max<std::size_t>(1, options.size()));
    // Rows as tall as the box, smaller when that many would not fit on the screen at all.
    Rect row = box;
    row.h = std::min(box.h, bottom / n);
    const float height = row.h * n;
    float top = box.y + box.h;
    if (top + height > bottom) top = box.y - height >= 0 ? box.y - height : bottom - height;
    row.y = top + row.h * float(i);
    return row;
}

void Dropdown::onPointerUp(const PointerEvent& e) {
    if (!interactable || !e.releasedInside) return;
    if (expanded) close();
    else open();
}

void InputField::setText(const std::string& t) {
    // Cut before the comparison, so adding to a full field changes nothing and notifies nobody.
    const std::string v = characterLimit > 0 ? std::string(utf8::firstCharacters(t, static_cast<std::size_t>(characterLimit))) : t;
    if (v == text) return;
    text = v;
    onValueChanged.invoke(text);
}

// (3, 4) becomes (0.75, 1), of length 1.25, then (0.6, 0.8). Past the dead zone the value is kept
// as it is, not rescaled from the zone's edge.
void Joystick::setValue(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    // Brought within ±1 first: the length of a huge vector overflows a float.
    const float big = std::max(std::abs(v.x), std::abs(v.y));
    if (big > 1.0f) v /= big;
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    if (len < deadZone) v = {0, 0};
    value_ = v;
}

void Joystick::follow(const PointerEvent& e) {
    const Rect r = layoutRect();
    const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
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
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    value_ = {0, 0};
}

void Joystick::onDisable() {
    // With the pointer forgotten, its later drags and release no longer match and are ignored.
    pointer_ = -1;
    value_ = {0, 0};
}

namespace ui {
void pointerDown(Node& node, const PointerEvent& e) {
    for (auto& c : node.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) h->onPointerDown(e);
}
// Unlike downs and drags, releases also reach disabled components, so a press can end on one
// disabled since. Button::onDisable sends its releases through here.
void pointerUp(Node& node, const PointerEvent& e) {
    for (auto& c : node.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) h->onPointerUp(e);
}
void drag(Node& node, const PointerEvent& e) {
    for (auto& c : node.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) h->onDrag(e);
}
}  // namespace ui

}  // namespace dl
