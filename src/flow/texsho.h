#pragma once
// The shop panel's title.
#include "platform/engine/Behaviour.h"

namespace dl {

class Text;

class texsho : public Behaviour {
public:
    Text* titulosh = nullptr;

    void physicsStep() override;
};

}  // namespace dl
