#pragma once
// The kart's motor level from the garage: torque, readout limit and wheelie factor.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class MotoController;

class kartpower : public Behaviour {
public:
    MotoController* mtc = nullptr;

    void awake() override;

private:
    MissingReference missing_;
};

}  // namespace dl
