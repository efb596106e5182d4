#pragma once
// The online ride's player count: "Players: " and the room's count, every physics step.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class pronline : public Behaviour {
public:
    Ref<Text> txtpr;

    void physicsStep() override;

private:
    long shown_ = -1;  // the count the text holds, so a steady room builds no new text
};

}  // namespace dl
