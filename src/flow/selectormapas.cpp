/*
 * Stores the card's map number and name, then loads the scene the play mode calls for.
 */
#include "flow/selectormapas.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void selectormapas::LoadMapa() {
    ProfileStore& p = world().profile();
    // Written before the scene loads, because seloflinemap reads mapacode as it wakes.
    profile::keys::mapacode.set(p, NumeroMapa);
    profile::keys::onlinemap.set(p, NameMapa);
    const int mode = profile::keys::modo.get(p);
    if (mode == 1) world().loadScene("Loading");
    else if (mode == 0) world().loadScene("Game");
}

}  // namespace dl
