#pragma once
// Option picker. Goggles colour ("hnumcolgss").
// Loads the stored index into `dropdowncohelgss` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class logiglass : public Behaviour {
public:
    Ref<Dropdown> dropdowncohelgss;
    int hnumcolgss = 0;

    void awake() override;
    void heAjustarColorgss();

private:
    RequiredFields missing_;
};

}  // namespace dl
