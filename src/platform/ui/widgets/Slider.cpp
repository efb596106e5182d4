/*
 * Turns pointer positions and key steps into a value between two bounds. Both ways end in
 * setValue(), which notifies only on change.
 */
#include "platform/ui/widgets/Slider.h"

#include <algorithm>
#include <cmath>

namespace dl {

float Slider::clampValue(float v) const {
    // The bounds may be given in reverse, but clamp needs them in order.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    // NaN would pass the clamp and never equal the held value.
    if (std::isnan(v)) return;
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Slider::setValueWithoutNotify(float v) {
    if (!std::isnan(v)) value_ = clampValue(v);
}

void Slider::stepBy(int steps) {
    if (!interactable) return;
    const float step = keyStep > 0 ? keyStep : wholeNumbers ? 1.0f : std::abs(maxValue - minValue) / 20;
    // With a minimum of 10 and a maximum of 0, a positive step lowers the value.
    const float direction = maxValue >= minValue ? 1.0f : -1.0f;
    setValue(value_ + direction * step * float(steps));
}

void Slider::onPointerDown(const PointerEvent& e) { onDrag(e); }

void Slider::onDrag(const PointerEvent& e) {
    if (!interactable) return;
    const Rect r = layoutRect();
    if (r.w <= 0) return;
    // A press at x 150 on a slider from 100, 200 wide, gives 0.25.
    const float t = std::clamp((e.position.x - r.x) / r.w, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

}  // namespace dl
