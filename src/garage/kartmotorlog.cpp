/*
 * Loading ends in AjustarKrmo, so a stored level beyond the options is replaced by the one the
 * dropdown limits it to.
 */
#include "garage/kartmotorlog.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void kartmotorlog::awake() {
    if (picker::bind(*this, dropkrmo, "dropkrmo", &kartmotorlog::AjustarKrmo, missing_))
        picker::load(*this, dropkrmo, profile::keys::kartmotor, nullptr, &kartmotorlog::AjustarKrmo);
}

void kartmotorlog::AjustarKrmo() { picker::store(world().profile(), dropkrmo, profile::keys::kartmotor, nullptr); }

}  // namespace dl
