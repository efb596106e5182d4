/*
 * Rereads the balance from the profile on every physics step, so purchases and prizes show without
 * any notification.
 */
#include "rewards/ticketsmanager.h"

#include <string>

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void ticketsmanager::physicsStep() {
    if (!txttik) {
        missing_.report(*this, "txttik");
        return;
    }
    txttik->text = std::to_string(profile::keys::numgem.get(world().profile()));
}

}  // namespace dl
