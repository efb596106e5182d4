#pragma once
// The frame-rate counter's dropdown: 0 hidden, 1 shown.
#include "flow/DropdownSetting.h"

namespace dl {

class showfps : public Behaviour {
public:
    Ref<Dropdown> dropdownsf;
    int numsf = 0;

    void awake() override;
    void Ajustarshow();

private:
    DropdownSetting setting_;
};

}  // namespace dl
