/*
 * Ties a dropdown to one stored number: the change handler is bound first, and the stored index is
 * loaded only if that succeeds.
 */
#include "garage/pblogiccolor.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void pblogiccolor::awake() {
    if (picker::bind(*this, droppbc, "droppbc", &pblogiccolor::AjustarPbc, missing_))
        picker::load(*this, droppbc, profile::keys::pbnum, &pbnum, &pblogiccolor::AjustarPbc);
}

void pblogiccolor::AjustarPbc() { picker::store(world().profile(), droppbc, profile::keys::pbnum, &pbnum); }

}  // namespace dl
