/*
 * Holds an on/off state that a tap flips, and notifies only on change.
 */
#include "platform/ui/widgets/Toggle.h"

namespace dl {

void Toggle::setIsOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    onValueChanged.invoke(on);
}

void Toggle::onPointerUp(const PointerEvent& e) {
    if (interactable && e.releasedInside) setIsOn(!isOn);
}

}  // namespace dl
