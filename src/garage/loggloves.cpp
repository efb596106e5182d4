/*
 * With no dropdown set, awake stops at the bind, glovnum stays 0 and the stored gloves are not
 * overwritten by it.
 */
#include "garage/loggloves.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void loggloves::awake() {
    if (picker::bind(*this, dropglov, "dropglov", &loggloves::AjustarGlov, missing_))
        picker::load(*this, dropglov, profile::keys::glovnum, &glovnum, &loggloves::AjustarGlov);
}

void loggloves::AjustarGlov() { picker::store(world().profile(), dropglov, profile::keys::glovnum, &glovnum); }

}  // namespace dl
