#pragma once
// An on-screen press button's value: its magnitude times its sign while held, 0 once let go.
#include "platform/engine/Behaviour.h"
#include "platform/ui/widgets/Widget.h"

namespace dl {

class MobileButtonHandler : public PointerHandler {
public:
    float buttonPressed = 0;
    int direction = 0;  // throttle +1, brake -1
    float vec = 1;

    void onPointerDown(const PointerEvent&) override { buttonPressed = vec * static_cast<float>(direction); }
    void onPointerUp(const PointerEvent&) override { buttonPressed = 0; }
};

}  // namespace dl
