#pragma once
// The joystick filter: follows a held stick at 10 % a physics step, lets go at 5 %.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class Joystick;

class logicajoy : public Behaviour {
public:
    float valorg = 0;
    float buttonPressed = 0;
    Joystick* joystickbase = nullptr;

    void physicsStep() override;
    void frameTick() override { buttonPressed = valorg; }

private:
    MissingReference missing_;
};

}  // namespace dl
