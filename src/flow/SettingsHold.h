#pragma once
// On the ride's settings panel: the ride stands still while the panel is open, as it does under the
// pause panel (time scale 0), and runs on when it closes, unless the pause panel holds it then.
#include "platform/engine/Behaviour.h"

namespace dl {

class SettingsHold : public Behaviour {
public:
    void onEnable() override;
    // Again every frame: the pause panel's resume sets the time running while this panel is open.
    void frameTick() override;
    void onDisable() override;
};

}  // namespace dl
