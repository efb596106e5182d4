/*
 * On waking, shows the stored index, then stores what the dropdown holds.
 */
#include "flow/Logicacontroles.h"

#include "platform/engine/World.h"

namespace dl {

void Logicacontroles::awake() {
    // Read first, so numct has the stored value even without a dropdown.
    numct = profile::keys::numctrl.get(world().profile());
    setting_.show(dropdownctt, profile::keys::numctrl, *this, "dropdownctt");
    Ajustarct();
}

void Logicacontroles::Ajustarct() { setting_.store(dropdownctt, profile::keys::numctrl, *this, "dropdownctt", numct); }

}  // namespace dl
