#pragma once
// A horizontal slider between a minimum and a maximum, dragged by a pointer or stepped by keys.
#include "platform/ui/Event.h"
#include "platform/ui/widgets/Widget.h"

namespace dl {

class Slider : public Widget {
public:
    Slider() : Widget(Kind::Slider) {}
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float value() const { return value_; }
    // Clamps, snaps to whole numbers when asked, notifies on change; NaN is ignored.
    void setValue(float v);
    // The same without notifying: a stored value shown again.
    void setValueWithoutNotify(float v);
    Event<float> onValueChanged;
    // One press of a left or right key or the D-pad; 0: a twentieth of the range (1 with whole numbers).
    float keyStep = 0;
    // Moves by that many key steps, towards the maximum for positive ones, while interactable.
    void stepBy(int steps);
    // A press or a drag sets the value under the pointer.
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

private:
    float clampValue(float v) const;
    float value_ = 0;
};

}  // namespace dl
