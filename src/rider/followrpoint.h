#pragma once
// A ground marker at 0.5 m that turns with its target's heading only.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class Transform;

class followrpoint : public Behaviour {
public:
    Transform* targetObj = nullptr;
    void frameTick() override;

private:
    MissingReference missing_;
};

}  // namespace dl
