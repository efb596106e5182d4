#pragma once
// Chooses what the chase camera follows: the vehicle, the thrown body's hips after a crash, or
// an outside character.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"

namespace dl {

class MotoCamera;
class MotoStatus;
class Node;

class MotoTPSCamSwitch : public Behaviour {
public:
    Ref<Node> target;             // inside the ridden vehicle; its root is followed
    Ref<Node> externalCharacter;  // optional

    void start() override;
    void lateFrameTick() override;

private:
    MotoCamera* motoCamera = nullptr;
    MotoStatus* motoStatus = nullptr;
    MissingReference missing_;
};

}  // namespace dl
