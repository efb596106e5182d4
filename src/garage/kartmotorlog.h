#pragma once
// Option picker. Kart motor level ("kartmotor"), which sets the kart's torque and top speed when it rides.
// Loads the stored index into `dropkrmo` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class kartmotorlog : public Behaviour {
public:
    Ref<Dropdown> dropkrmo;

    void awake() override;
    void AjustarKrmo();

private:
    RequiredFields missing_;
};

}  // namespace dl
