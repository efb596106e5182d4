#pragma once
// The steering controls dropdown: 0 the left and right buttons, 1 the joystick.
#include "flow/DropdownSetting.h"

namespace dl {

class Logicacontroles : public Behaviour {
public:
    Ref<Dropdown> dropdownctt;
    int numct = 0;

    void awake() override;
    void Ajustarct();

private:
    DropdownSetting setting_;
};

}  // namespace dl
