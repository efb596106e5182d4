/*
 * Ties the dropdown to numcol: binding comes first, the stored index is loaded only if that
 * succeeds, and AjustarColor stores the choice back.
 */
#include "garage/LogicaColors.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void LogicaColors::awake() {
    if (picker::bind(*this, dropdownco, "dropdownco", &LogicaColors::AjustarColor, missing_))
        picker::load(*this, dropdownco, profile::keys::numcol, &numcol, &LogicaColors::AjustarColor);
}

void LogicaColors::AjustarColor() { picker::store(world().profile(), dropdownco, profile::keys::numcol, &numcol); }

}  // namespace dl
