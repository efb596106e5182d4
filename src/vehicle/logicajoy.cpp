#include "vehicle/logicajoy.h"

#include "platform/ui/Widget.h"

#include "vehicle/CrashState.h"

namespace dl {

void logicajoy::physicsStep() {
    if (!joystickbase) return missing_.report(*this, "joystickbase");
    const float h = joystickbase->horizontal();
    const float r = h != 0 ? 0.1f : 0.05f;
    valorg = valorg + (h - valorg) * r;
}

}  // namespace dl
