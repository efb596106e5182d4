#pragma once
// The random-room button shows only once "rr" is bought; until then its locked stand-in does.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class rrl : public Behaviour {
public:
    Ref<Node> butn;  // the random-room button
    Ref<Node> butl;  // its locked placeholder

    void physicsStep() override;
};

}  // namespace dl
