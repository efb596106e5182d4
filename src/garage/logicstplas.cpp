/*
 * The dropdown's event and the load in awake both end in AjustarCoStPl, the only code here that
 * writes the index.
 */
#include "garage/logicstplas.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void logicstplas::awake() {
    if (picker::bind(*this, dropstcpl, "dropstcpl", &logicstplas::AjustarCoStPl, missing_))
        picker::load(*this, dropstcpl, profile::keys::stconumpl, &stconumpl, &logicstplas::AjustarCoStPl);
}

void logicstplas::AjustarCoStPl() { picker::store(world().profile(), dropstcpl, profile::keys::stconumpl, &stconumpl); }

}  // namespace dl
