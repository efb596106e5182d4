/*
 * Turns the stored control number into a flag: 0 is true, anything else false.
 */
#include "vehicle/bolcont.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void bolcont::awake() {
    drc = profile::keys::numctrl.get(world().profile());
    btc = drc == 0;
}

}  // namespace dl
