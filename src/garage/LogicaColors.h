#pragma once
// Option picker. Dirt-bike paint: the paint set of "numcol"; set 6 is the free colour of the sliders.
// Loads the stored index into `dropdownco` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class LogicaColors : public Behaviour {
public:
    Ref<Dropdown> dropdownco;
    int numcol = 0;

    void awake() override;
    void AjustarColor();

private:
    RequiredFields missing_;
};

}  // namespace dl
