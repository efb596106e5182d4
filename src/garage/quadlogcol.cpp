/*
 * Links a dropdown to one stored number in both directions; without a successful bind in awake the
 * stored index is not loaded.
 */
#include "garage/quadlogcol.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void quadlogcol::awake() {
    if (picker::bind(*this, dropqua, "dropqua", &quadlogcol::AjustarQua, missing_))
        picker::load(*this, dropqua, profile::keys::quanum, &quanum, &quadlogcol::AjustarQua);
}

void quadlogcol::AjustarQua() { picker::store(world().profile(), dropqua, profile::keys::quanum, &quanum); }

}  // namespace dl
