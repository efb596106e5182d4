#pragma once
// Aims at a point under the target, at the vehicle's height less 1.2 m.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class Node;
class Transform;

class vista : public Behaviour {
public:
    Node* target = nullptr;
    Transform* bikepos = nullptr;
    void frameTick() override;

private:
    MissingReference missing_;
};

}  // namespace dl
