#pragma once
// Keeps its object where the target is.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class Transform;

class followhead : public Behaviour {
public:
    Transform* targetObject = nullptr;
    void frameTick() override;

private:
    MissingReference missing_;
};

}  // namespace dl
