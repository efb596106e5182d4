#include "vehicle/giro.h"

#include "platform/engine/Node.h"
#include "vehicle/bolcont.h"

#include "vehicle/CrashState.h"

namespace dl {

// From activation on, so no touch or key meets both sets (the joystick lies over the buttons)
// before the first frame.
void giro::awake() {
    if (bolco && iz && de && jo) show();
}

void giro::frameTick() {
    if (!bolco || !iz || !de || !jo) return missing_.report(*this, !bolco ? "bolco" : !iz ? "iz" : !de ? "de" : "jo");
    show();
}

void giro::show() {
    ctrl = bolco->btc;
    iz->setActive(ctrl);
    de->setActive(ctrl);
    jo->setActive(!ctrl);
}

}  // namespace dl
