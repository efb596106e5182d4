#pragma once
// The rider's throttle hand: twisted while the throttle is held.
#include "platform/engine/Behaviour.h"

namespace dl {

class Node;

class gasmov : public Behaviour {
public:
    Node* punno = nullptr;

    void pungas();
    void nopungas();

private:
    bool warned_ = false;  // a missing reference is logged once
};

}  // namespace dl
