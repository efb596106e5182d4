#pragma once
// The settings panel's ghost toggle: whether the best lap rides beside the player ("ghoston").
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl {

class GhostChoice : public Behaviour {
public:
    Ref<Toggle> ghostToggle;

    void awake() override;
    // Stores the toggle's state.
    void ChangeGhost();

private:
    MissingReference missing_;
};

}  // namespace dl
