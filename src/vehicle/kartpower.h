#pragma once
// The kart's motor level from the garage: torque, readout limit and wheelie factor.
#include "platform/engine/Behaviour.h"

namespace dl {

class MotoController;

class kartpower : public Behaviour {
public:
    MotoController* mtc = nullptr;

    void awake() override;

private:
    bool warned_ = false;  // a missing reference is logged once
};

}  // namespace dl
