#include "platform/ui/widgets/Button.h"

#include <algorithm>

namespace dl {

void Button::onPointerDown(const PointerEvent& e) {
    if (!interactable) return;
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) != pointers_.end()) return;
    pointers_.push_back(e.pointerId);
    onPress.invoke();
}

void Button::onPointerUp(const PointerEvent& e) {
    auto it = std::find(pointers_.begin(), pointers_.end(), e.pointerId);
    if (it == pointers_.end()) return;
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
        if (!pointers_.empty() && pointers_.back() == e.pointerId) pointers_.pop_back();
    }
}

}  // namespace dl
