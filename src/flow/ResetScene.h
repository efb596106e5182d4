#pragma once
#include "platform/engine/Behaviour.h"

namespace dl {

// Restarts the offline ride (the crash panel's retry on vehicles that cannot clear their crash).
class ResetScene : public Behaviour {
public:
    void Rest();
};

}  // namespace dl
