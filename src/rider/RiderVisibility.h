#pragma once
// Hides the seated rider while its thrown body is out, so there is only ever one rider to see.
#include "platform/engine/Behaviour.h"

namespace dl {

class MotoStatus;

class RiderVisibility : public Behaviour {
public:
    MotoStatus* status = nullptr;
    void frameTick() override;

private:
    bool shown_ = true;
};

}  // namespace dl
