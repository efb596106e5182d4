/*
 * Settles both buttons once, on waking, from the platform name; either may be unset.
 */
#include "flow/termspp.h"

#include "platform/engine/World.h"

namespace dl {

void termspp::awake() {
    const bool ios = world().platformName == "iOS";
    if (eula) eula->setActive(ios);
    if (pp) pp->setActive(ios);
}

}  // namespace dl
