#pragma once
// Holds the scene's vehicle controller for others to read.
#include "platform/engine/Behaviour.h"

namespace dl {

class MotoController;

class camaravision : public Behaviour {
public:
    MotoController* motoController = nullptr;
};

}  // namespace dl
