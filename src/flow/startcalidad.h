#pragma once
// Applies the stored graphics quality when its scene starts, before the settings panel is ever
// opened.
#include "platform/engine/Behaviour.h"

namespace dl {

class startcalidad : public Behaviour {
public:
    void awake() override;

private:
    int cality = 0;
};

}  // namespace dl
