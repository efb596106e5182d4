#pragma once
// Option picker. The rider's gloves ("glovnum"): none, black or white.
// Loads the stored index into `dropglov` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class loggloves : public Behaviour {
public:
    Ref<Dropdown> dropglov;
    int glovnum = 0;

    void awake() override;
    void AjustarGlov();

private:
    RequiredFields missing_;
};

}  // namespace dl
