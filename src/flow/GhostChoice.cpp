/*
 * Copies the stored flag into the toggle on activation and back on change: any nonzero value shows
 * as on, and 0 or 1 is stored.
 */
#include "flow/GhostChoice.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void GhostChoice::awake() {
    if (!ghostToggle) return missing_.report(*this, "ghostToggle");
    ghostToggle->isOn = profile::keys::ghoston.get(world().profile()) != 0;
}

void GhostChoice::ChangeGhost() {
    if (!ghostToggle) return missing_.report(*this, "ghostToggle");
    profile::keys::ghoston.set(world().profile(), ghostToggle->isOn ? 1 : 0);
}

}  // namespace dl
