#pragma once
// Leans the rider's upper body with the vehicle: rolls the chest and hip targets by the opposite
// of the lean, twists the chest by half of it and shifts it sideways.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class MotoAnimController;
class MotoController;
class Node;

class MotoProceduralIKHandler : public Behaviour {
public:
    MotoController* motoController = nullptr;

    void start() override;
    void frameTick() override;

    Node* hipTarget() const { return hipIKTarget; }
    Node* chestTarget() const { return chestIKTarget; }

private:
    MotoAnimController* motoAnimController = nullptr;
    Node* hipIKTarget = nullptr;
    Node* chestIKTarget = nullptr;
    Vec3 chestOffset{0, 0, 0};
    MissingReference missing_;
};

}  // namespace dl
