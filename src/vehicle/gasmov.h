#pragma once
// The rider's throttle hand: twisted while the throttle is held.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class Node;

class gasmov : public Behaviour {
public:
    Node* punno = nullptr;

    void pungas();
    void nopungas();

private:
    MissingReference missing_;
};

}  // namespace dl
