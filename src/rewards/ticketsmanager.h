#pragma once
// The shop's balance label: shows "numgem" every physics step.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class ticketsmanager : public Behaviour {
public:
    Ref<Text> txttik;

    void physicsStep() override;

private:
    MissingReference missing_;
};

}  // namespace dl
