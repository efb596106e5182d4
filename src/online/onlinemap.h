#pragma once
// Places the selected map ("mapacode" 1-4) in the online ride, a local object on each client.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"

namespace dl {

class onlinemap : public Behaviour {
public:
    Template mapaisla, mapacity, mapapuer, mapahigh;

    void awake() override;
};

}  // namespace dl
