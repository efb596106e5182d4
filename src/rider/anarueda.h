#pragma once
// A diagnostic: logs the x component of an axle's world rotation every frame. Changes nothing.
#include "platform/engine/Behaviour.h"

namespace dl {

class Transform;

class anarueda : public Behaviour {
public:
    Transform* eje = nullptr;

    void frameTick() override;
};

}  // namespace dl
