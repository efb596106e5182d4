#pragma once
// Free-colour picker. The dirt bike's free colour ("rv", "gv", "bv"), one slider per channel.
// On activation each slider shows its channel (1, 0, 0.5 while nothing is stored) without storing
// it; moving a slider stores that channel alone.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Slider.h"

namespace dl {

class rgbslider : public Behaviour {
public:
    // Set where the garage is laid out.
    Ref<Slider> rslider, gslider, bslider;

    void awake() override;
    void Saver();
    void Saveg();
    void Saveb();

private:
    RequiredFields missing_;
};

}  // namespace dl
