#pragma once
// Option picker. Tyre set of the dirt bike ("numtire"): motocross or supermoto.
// Loads the stored index into `dropdownti` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class LogicaRuedas : public Behaviour {
public:
    Ref<Dropdown> dropdownti;
    int numr = 0;

    void awake() override;
    void AjustarRu();

private:
    RequiredFields missing_;
};

}  // namespace dl
