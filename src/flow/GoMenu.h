/*
 * A component whose one action loads the menu scene.
 */
#pragma once
#include "platform/engine/Behaviour.h"

namespace dl {

class GoMenu : public Behaviour {
public:
    void Menugo();
};

}  // namespace dl
