#pragma once
// The statistics panel: the room service's player and room counts, read each time it is enabled.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class stser : public Behaviour {
public:
    Ref<Text> txt;

    void onEnable() override;

private:
    MissingReference missing_;
};

}  // namespace dl
