#pragma once
// Free-colour picker. The "ROX" helmet's free colour ("rvh", "gvh", "bvh"), one slider per channel.
// On activation each slider shows its channel (0, 1, 0.7 while nothing is stored) without storing
// it; moving a slider stores that channel alone.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Slider.h"

namespace dl {

class rgbhelm : public Behaviour {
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
