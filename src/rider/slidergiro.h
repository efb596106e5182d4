#pragma once
// The turn slider chases the joystick's horizontal axis by 0.05 per physics step.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class Joystick;
class Slider;

class slidergiro : public Behaviour {
public:
    Joystick* joystickbase = nullptr;
    Slider* sliderbase = nullptr;
    void physicsStep() override;

private:
    MissingReference missing_;
};

}  // namespace dl
