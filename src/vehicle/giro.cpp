#include "vehicle/giro.h"

#include "platform/engine/Node.h"
#include "vehicle/bolcont.h"

#include "vehicle/CrashState.h"

namespace dl {

void giro::frameTick() {
    if (!bolco || !iz || !de || !jo) return missing_.report(*this, !bolco ? "bolco" : !iz ? "iz" : !de ? "de" : "jo");
    ctrl = bolco->btc;
    iz->setActive(ctrl);
    de->setActive(ctrl);
    jo->setActive(!ctrl);
}

}  // namespace dl
