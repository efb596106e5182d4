#pragma once
// Option picker. Stunt-bike plastics colour ("stconumpl").
// Loads the stored index into `dropstcpl` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class logicstplas : public Behaviour {
public:
    Ref<Dropdown> dropstcpl;
    int stconumpl = 0;

    void awake() override;
    void AjustarCoStPl();

private:
    RequiredFields missing_;
};

}  // namespace dl
