#pragma once
// The steering-mode switch, read once from the profile when the vehicle activates.
#include "platform/engine/Behaviour.h"

namespace dl {

class bolcont : public Behaviour {
public:
    bool btc = false;  // true: left/right buttons, false: joystick
    int drc = 0;

    void awake() override;
};

}  // namespace dl
