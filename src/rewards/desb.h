#pragma once
// Hides the ticket button of every offer already bought, every physics step. It never shows one
// again: a flag goes from 0 to 1 once.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class desb : public Behaviour {
public:
    // Which flag hides which: ShopOffers.h.
    Ref<Node> jrtick;
    Ref<Node> bttick;
    Ref<Node> bttick2;
    Ref<Node> bttick3;
    Ref<Node> bttick4;
    Ref<Node> matick;
    Ref<Node> bttick5;
    Ref<Node> bttick6;

    void physicsStep() override;
};

}  // namespace dl
