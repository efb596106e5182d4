#pragma once
// Option picker. Pit-bike colour ("pbnum").
// Loads the stored index into `droppbc` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class pblogiccolor : public Behaviour {
public:
    Ref<Dropdown> droppbc;
    int pbnum = 0;

    void awake() override;
    void AjustarPbc();

private:
    RequiredFields missing_;
};

}  // namespace dl
