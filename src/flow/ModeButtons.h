#pragma once
// The menu's OFFLINE and ONLINE buttons show which play mode "modo" holds: the chosen one lit, the
// other plain; with any other value (map selection then loads nothing) neither is lit.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace dl {

class Button;

class ModeButtons : public Behaviour {
public:
    Ref<Button> offline;
    Ref<Button> online;
    Vec4 chosen{0.95f, 0.55f, 0.1f, 0.92f};
    Vec4 plain{0.1f, 0.1f, 0.12f, 0.55f};

    void frameTick() override;
};

}  // namespace dl
