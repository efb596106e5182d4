#pragma once
// On the rider character: when the rider appears, a short blend lifts the left foot from its
// idle (ground) pose onto the peg.
#include <string>

#include "platform/engine/Behaviour.h"

namespace dl {

class MotoController;
class MotoStatus;
class Node;
class Rig;
class Text;

class MotoAnimController : public Behaviour {
public:
    Node* hipIK = nullptr;           // carries the hips' multi-parent constraint
    Node* chestIK = nullptr;         // carries the chest's two-bone IK
    Node* leftFootIK = nullptr;      // left leg IK onto the peg
    Node* leftFootIdleIK = nullptr;  // left leg IK to the idle pose

    // Declared settings and state no operation reads; kept for the scene layout.
    Node* anim = nullptr;
    Text* clipInfoCurrent = nullptr;
    Text* clipInfoLast = nullptr;
    float speed = 0;
    bool isAirborne = false;
    Node* headIK = nullptr;
    MotoStatus* motoStatus = nullptr;
    Rig* rig = nullptr;
    bool onOffBike = false;
    Node* characterGeometry = nullptr;
    Node* externalCharacter = nullptr;
    float waitTime = 0;

    void start() override;
    Sequence LeftFootIK(int offset);

    MotoController* controller() const { return motoController; }

private:
    MotoController* motoController = nullptr;
};

}  // namespace dl
