#pragma once
// Option picker. Scooter colour ("scutcnu").
// Loads the stored index into `dropcutc` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class logicacolorscut : public Behaviour {
public:
    Ref<Dropdown> dropcutc;
    int scutcnu = 0;

    void awake() override;
    void AjustarScut();

private:
    RequiredFields missing_;
};

}  // namespace dl
