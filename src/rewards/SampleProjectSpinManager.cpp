/*
 * Starts a spin only from rest and pays out when the wheel stops: the finish hook reads the
 * winning slice and adds one ticket to the profile's balance.
 */
#include "rewards/SampleProjectSpinManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void SampleProjectSpinManager::OnSpinButtonClick() {
    if (spinning() || slowing()) return;
    spin();
}

void SampleProjectSpinManager::OnFinishedSpin() {
    // Named by its class, so the base's own finish runs; an unqualified call would come back here
    // without end.
    PrizeWheel::finishedSpin();
    switch (winningIndex()) {
        case 1:
        case 4:
        case 7: {
            ProfileStore& p = world().profile();
            numtick = profile::keys::numgem.get(p);
            profile::keys::numgem.set(p, numtick + 1);
            log::info("win1");
            break;
        }
        case 0:
        case 2:
        case 3:
        case 5:
        case 6:
        case 8: log::info("Try Again..."); break;
        default: break;
    }
}

}  // namespace dl
