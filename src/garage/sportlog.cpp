/*
 * Keeps a dropdown and one stored number in step: awake binds the handler and then loads, and the
 * handler stores each change.
 */
#include "garage/sportlog.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void sportlog::awake() {
    if (picker::bind(*this, dropsport, "dropsport", &sportlog::AjustarSport, missing_))
        picker::load(*this, dropsport, profile::keys::sportnum, &sportnum, &sportlog::AjustarSport);
}

void sportlog::AjustarSport() { picker::store(world().profile(), dropsport, profile::keys::sportnum, &sportnum); }

}  // namespace dl
