/*
 * Copies the button flag onto the two objects each tick, provided both are set.
 */
#include "vehicle/frenoanim.h"

#include "platform/engine/Node.h"

namespace dl {

void frenoanim::frameTick() {
    if (!missing_.check(fof && fon, *this, "fof or fon is not set")) return;
    fof->setActive(!pres);
    fon->setActive(pres);
}

}  // namespace dl
