/*
 * Reads the tyre choice again every frame and switches the front and back wheels as one set.
 */
#include "garage/ruedas.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void ruedas::frameTick() {
    ruenum = profile::keys::numtire.get(world().profile());
    apply(ruenum);
}

void ruedas::apply(int tyres) {
    // Tested before the references, so a value such as 2 leaves the wheels as they were.
    if (tyres != 0 && tyres != 1) return;
    if (!missing_.checkAll(
            *this,
            {{fmx != nullptr, "fmx"}, {bmx != nullptr, "bmx"}, {fsm != nullptr, "fsm"}, {bsm != nullptr, "bsm"}}))
        return;
    const bool motocross = tyres == 0;
    fmx->setActive(motocross);
    bmx->setActive(motocross);
    fsm->setActive(!motocross);
    bsm->setActive(!motocross);
}

}  // namespace dl
