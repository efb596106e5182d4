#include "flow/fpsonof.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void fpsonof::physicsStep() {
    num = profile::keys::numswfps.get(world().profile());
    if (!fpsobject) return missing_.report(*this, "fpsobject");
    // Any other value leaves the counter as it is.
    if (num == 0) fpsobject->setActive(false);
    else if (num == 1) fpsobject->setActive(true);
}

}  // namespace dl
