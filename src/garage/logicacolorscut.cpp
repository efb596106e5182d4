/*
 * Loading fills scutcnu with the stored index and then with what the dropdown shows, so it ends
 * equal to the profile.
 */
#include "garage/logicacolorscut.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void logicacolorscut::awake() {
    if (picker::bind(*this, dropcutc, "dropcutc", &logicacolorscut::AjustarScut, missing_))
        picker::load(*this, dropcutc, profile::keys::scutcnu, &scutcnu, &logicacolorscut::AjustarScut);
}

void logicacolorscut::AjustarScut() { picker::store(world().profile(), dropcutc, profile::keys::scutcnu, &scutcnu); }

}  // namespace dl
