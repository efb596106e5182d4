/*
 * Passes no copy to fill, so the chosen index lives only in the dropdown and the profile, and an
 * unset dropdown leaves both alone.
 */
#include "garage/kartcollog.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void kartcollog::awake() {
    if (picker::bind(*this, dropkrco, "dropkrco", &kartcollog::AjustarKrco, missing_))
        picker::load(*this, dropkrco, profile::keys::kartcolor, nullptr, &kartcollog::AjustarKrco);
}

void kartcollog::AjustarKrco() { picker::store(world().profile(), dropkrco, profile::keys::kartcolor, nullptr); }

}  // namespace dl
