/*
 * The bind in awake guards the load, and AjustarColor then keeps the key and naco equal to the
 * dropdown's value.
 */
#include "garage/namecolor.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void namecolor::awake() {
    if (picker::bind(*this, dropnaco, "dropnaco", &namecolor::AjustarColor, missing_))
        picker::load(*this, dropnaco, profile::keys::naco, &naco, &namecolor::AjustarColor);
}

void namecolor::AjustarColor() { picker::store(world().profile(), dropnaco, profile::keys::naco, &naco); }

}  // namespace dl
