#pragma once
// The graphics quality dropdown: applies the chosen level at once and stores it.
#include "flow/DropdownSetting.h"

namespace dl {

class logicacalidad : public Behaviour {
public:
    Ref<Dropdown> dropdownqua;
    int calit = 0;  // the last level applied

    void awake() override;
    void Ajustarcalidad();

private:
    DropdownSetting setting_;
};

}  // namespace dl
