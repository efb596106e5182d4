#pragma once
// Hides the ticket button of every offer already bought, every physics step. It never shows one
// again: a flag goes from 0 to 1 once.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class desb : public Behaviour {
public:
    Ref<Node> jrtick;   // "rr"
    Ref<Node> bttick;   // "newmods"
    Ref<Node> bttick2;  // "newmods2"
    Ref<Node> bttick3;  // "helmetmod"
    Ref<Node> bttick4;  // "alltricks"
    Ref<Node> matick;   // "map1"
    Ref<Node> bttick5;  // "kart"
    Ref<Node> bttick6;  // "map2"

    void physicsStep() override;
};

}  // namespace dl
