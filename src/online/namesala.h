#pragma once
// The online ride's room-name label.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class namesala : public Behaviour {
public:
    Ref<Text> romnam;

    void awake() override;

private:
    MissingReference missing_;
};

}  // namespace dl
