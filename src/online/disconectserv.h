#pragma once
// Leaves the room service when a scene outside online play starts, so the next "Loading" finds
// the client disconnected (the service takes a connect only then).
#include "platform/engine/Behaviour.h"

namespace dl {

class disconectserv : public Behaviour {
public:
    void awake() override;
};

}  // namespace dl
