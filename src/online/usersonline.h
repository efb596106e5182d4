#pragma once
// The lobby's players-online label: the service's count as it stands on activation, not refreshed.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class usersonline : public Behaviour {
public:
    Ref<Text> txt;

    void awake() override;

private:
    MissingReference missing_;
};

}  // namespace dl
