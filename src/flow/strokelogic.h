#pragma once
// The engine sound dropdown: 0 four-stroke, 1 two-stroke.
#include "flow/DropdownSetting.h"

namespace dl {

class strokelogic : public Behaviour {
public:
    Ref<Dropdown> dropdownstrok;
    int numstrok = 0;

    void awake() override;
    void AjustarStrok();

private:
    DropdownSetting setting_;
};

}  // namespace dl
