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
    if (tyres != 0 && tyres != 1) return;
    const bool ok = missing_.check(fmx, *this, "fmx") & missing_.check(bmx, *this, "bmx") &
                    missing_.check(fsm, *this, "fsm") & missing_.check(bsm, *this, "bsm");
    if (!ok) return;
    const bool motocross = tyres == 0;
    fmx->setActive(motocross);
    bmx->setActive(motocross);
    fsm->setActive(!motocross);
    bsm->setActive(!motocross);
}

}  // namespace dl
