#pragma once
// Option picker. Quad colour ("quanum").
// Loads the stored index into `dropqua` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class quadlogcol : public Behaviour {
public:
    Ref<Dropdown> dropqua;
    int quanum = 0;

    void awake() override;
    void AjustarQua();

private:
    RequiredFields missing_;
};

}  // namespace dl
