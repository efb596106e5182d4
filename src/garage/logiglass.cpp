/*
 * Binds the goggles dropdown to its store operation, then loads the stored index once at awake;
 * without a dropdown, neither loading nor storing happens.
 */
#include "garage/logiglass.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void logiglass::awake() {
    if (picker::bind(*this, dropdowncohelgss, "dropdowncohelgss", &logiglass::heAjustarColorgss, missing_))
        picker::load(*this, dropdowncohelgss, profile::keys::hnumcolgss, &hnumcolgss, &logiglass::heAjustarColorgss);
}

void logiglass::heAjustarColorgss() {
    picker::store(world().profile(), dropdowncohelgss, profile::keys::hnumcolgss, &hnumcolgss);
}

}  // namespace dl
