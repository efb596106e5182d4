/*
 * Loads numstroke into the dropdown on waking, then stores the dropdown's choice back; strokeonof
 * polls the same key and so picks up a change.
 */
#include "flow/strokelogic.h"

#include "platform/engine/World.h"

namespace dl {

void strokelogic::awake() {
    numstrok = profile::keys::numstroke.get(world().profile());
    setting_.show(dropdownstrok, profile::keys::numstroke, *this, "dropdownstrok");
    AjustarStrok();
}

void strokelogic::AjustarStrok() {
    setting_.store(dropdownstrok, profile::keys::numstroke, *this, "dropdownstrok", numstrok);
}

}  // namespace dl
