#pragma once
// A drawn wheel that shows its physics wheel's spin and steer: it copies that wheel's local
// rotation every frame, whatever rate the physics runs at.
#include "platform/engine/Behaviour.h"

namespace dl {

class Transform;

class FRueda : public Behaviour {
public:
    Transform* ruedafisica = nullptr;

    void frameTick() override;
};

}  // namespace dl
