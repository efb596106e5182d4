/*
 * Connects a dropdown to one stored number; the load in awake depends on the bind before it, and
 * later changes go through AjustarCoSt.
 */
#include "garage/stuntcolog.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void stuntcolog::awake() {
    if (picker::bind(*this, dropstc, "dropstc", &stuntcolog::AjustarCoSt, missing_))
        picker::load(*this, dropstc, profile::keys::stconum, &stconum, &stuntcolog::AjustarCoSt);
}

void stuntcolog::AjustarCoSt() { picker::store(world().profile(), dropstc, profile::keys::stconum, &stconum); }

}  // namespace dl
