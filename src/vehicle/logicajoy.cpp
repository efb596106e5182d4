#include "vehicle/logicajoy.h"

#include <cmath>

#include "platform/ui/widgets/Joystick.h"
#include "vehicle/CrashState.h"

namespace dl {

void logicajoy::physicsStep() {
    if (!joystickbase) return missing_.report(*this, "joystickbase");
    const float h = joystickbase->horizontal();
    if (!std::isfinite(h)) return;  // the filter keeps its last good value
    const float r = h != 0 ? 0.1f : 0.05f;
    valorg = valorg + (h - valorg) * r;
}

}  // namespace dl
