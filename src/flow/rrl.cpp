/*
 * Polls rr every physics step, so a purchase swaps the two buttons while the scene runs; any value
 * but 1 counts as locked.
 */
#include "flow/rrl.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void rrl::physicsStep() {
    const bool unlocked = profile::keys::rr.get(world().profile()) == 1;
    if (butl) butl->setActive(!unlocked);
    if (butn) butn->setActive(unlocked);
}

}  // namespace dl
