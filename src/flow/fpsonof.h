#pragma once
// Shows or hides the frame-rate counter as "numswfps" says, every physics step.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class fpsonof : public Behaviour {
public:
    Ref<Node> fpsobject;

    void physicsStep() override;

private:
    int num = 0;
    MissingReference missing_;
};

}  // namespace dl
