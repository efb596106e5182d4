#include "vehicle/giro.h"

#include "platform/engine/Node.h"
#include "vehicle/bolcont.h"

namespace dl {

void giro::frameTick() {
    ctrl = bolco->btc;
    iz->setActive(ctrl);
    de->setActive(ctrl);
    jo->setActive(!ctrl);
}

}  // namespace dl
