#include "flow/boolfps.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void boolfps::awake() {
    if (!toogle) return missing_.report(*this, "toogle");
    toogle->isOn = profile::keys::numswfps.get(world().profile()) != 0;
    gofps();
}

void boolfps::gofps() {
    if (!toogle) return missing_.report(*this, "toogle");
    ProfileStore& p = world().profile();
    profile::keys::numswfps.set(p, toogle->isOn ? 1 : 0);
    // Set directly: the toggle's change handlers call this very operation.
    toogle->isOn = profile::keys::numswfps.get(p) != 0;
}

}  // namespace dl
