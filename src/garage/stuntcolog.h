#pragma once
// Option picker. Stunt-bike frame and rim colour ("stconum").
// Loads the stored index into `dropstc` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class stuntcolog : public Behaviour {
public:
    Ref<Dropdown> dropstc;
    int stconum = 0;

    void awake() override;
    void AjustarCoSt();

private:
    RequiredFields missing_;
};

}  // namespace dl
