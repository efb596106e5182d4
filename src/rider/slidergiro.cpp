/*
 * Compares the slider with the stick and nudges it by a fixed step. A resting stick snaps a nearly
 * centred slider to zero, which fixed steps could otherwise miss.
 */
#include "rider/slidergiro.h"

#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/Slider.h"

namespace dl {

void slidergiro::physicsStep() {
    if (!joystickbase) return missing_.report(*this, "joystickbase");
    if (!sliderbase) return missing_.report(*this, "sliderbase");
    const float h = joystickbase->horizontal();
    float s = sliderbase->value();
    if (h == 0 && s > -0.05f && s < 0.05f) {
        sliderbase->setValue(h);
        s = sliderbase->value();
    }
    if (h > s) {
        sliderbase->setValue(s + 0.05f);
        s = sliderbase->value();
    }
    // Also undoes an overshooting raise: stick 0.32, slider 0.30 goes to 0.35 and back.
    if (joystickbase->horizontal() < s) sliderbase->setValue(s - 0.05f);
}

}  // namespace dl
