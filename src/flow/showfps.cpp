/*
 * Loads numswfps into the dropdown on waking, then stores the dropdown's choice back, with numsf
 * as the output.
 */
#include "flow/showfps.h"

#include "platform/engine/World.h"

namespace dl {

void showfps::awake() {
    // Gives numsf the stored value before the dropdown steps run.
    numsf = profile::keys::numswfps.get(world().profile());
    setting_.show(dropdownsf, profile::keys::numswfps, *this, "dropdownsf");
    Ajustarshow();
}

void showfps::Ajustarshow() { setting_.store(dropdownsf, profile::keys::numswfps, *this, "dropdownsf", numsf); }

}  // namespace dl
