#pragma once
#include "platform/engine/Behaviour.h"

namespace dl {

// The play mode map selection reads: "modo" 0 offline, 1 online.
class modojuego : public Behaviour {
public:
    void Offline();
    void Online();
};

}  // namespace dl
