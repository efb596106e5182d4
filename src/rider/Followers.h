#pragma once
// Small behaviours that glue an object to others every frame tick, keep a label facing the
// camera, and let the turn slider chase the joystick.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"

namespace dl {

class Camera;
class Joystick;
class MotoController;
class Node;
class Slider;
class Transform;

// A head-height view point: the view point's ground position at the vehicle's height + 1.2 m.
class cabezavista : public Behaviour {
public:
    Transform* cameravista = nullptr;
    Transform* bikepos = nullptr;
    void frameTick() override;

private:
    MissingReference missing_;
};

class followhead : public Behaviour {
public:
    Transform* targetObject = nullptr;
    void frameTick() override;

private:
    MissingReference missing_;
};

// A ground marker at 0.5 m that turns with its target's heading only.
class followrpoint : public Behaviour {
public:
    Transform* targetObj = nullptr;
    void frameTick() override;

private:
    MissingReference missing_;
};

// Aims at a point under the target, at the vehicle's height less 1.2 m.
class vista : public Behaviour {
public:
    Node* target = nullptr;
    Transform* bikepos = nullptr;
    void frameTick() override;

private:
    MissingReference missing_;
};

class Billboard : public Behaviour {
public:
    void frameTick() override;

private:
    Ref<Camera> cam;  // found lazily; a destroyed camera is looked for again
};

// The turn slider chases the joystick's horizontal axis by 0.05 per physics step.
class slidergiro : public Behaviour {
public:
    Joystick* joystickbase = nullptr;
    Slider* sliderbase = nullptr;
    void physicsStep() override;

private:
    MissingReference missing_;
};

// Holds the scene's vehicle controller for others to read.
class camaravision : public Behaviour {
public:
    MotoController* motoController = nullptr;
};

}  // namespace dl
