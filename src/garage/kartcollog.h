#pragma once
// Option picker. Kart body colour ("kartcolor").
// Loads the stored index into `dropkrco` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class kartcollog : public Behaviour {
public:
    Ref<Dropdown> dropkrco;

    void awake() override;
    void AjustarKrco();

private:
    RequiredFields missing_;
};

}  // namespace dl
