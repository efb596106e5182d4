#pragma once
// A head-height view point: the view point's ground position at the vehicle's height + 1.2 m.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class Transform;

class cabezavista : public Behaviour {
public:
    Transform* cameravista = nullptr;
    Transform* bikepos = nullptr;
    void frameTick() override;

private:
    MissingReference missing_;
};

}  // namespace dl
