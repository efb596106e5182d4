#pragma once
// Option picker. Colour of the player's name in rooms ("naco").
// Loads the stored index into `dropnaco` when it activates and stores it back; every change of the
// dropdown is stored.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class namecolor : public Behaviour {
public:
    Ref<Dropdown> dropnaco;

    void awake() override;
    void AjustarColor();

private:
    int naco = 0;
    RequiredFields missing_;
};

}  // namespace dl
