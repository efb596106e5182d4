#pragma once
// Option picker. Sport-bike colour ("sportnum").
// Loads the stored index into `dropsport` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class sportlog : public Behaviour {
public:
    Ref<Dropdown> dropsport;
    int sportnum = 0;

    void awake() override;
    void AjustarSport();

private:
    RequiredFields missing_;
};

}  // namespace dl
