/*
 * Copies only rotation, so the drawn wheel keeps its own position.
 */
#include "rider/FRueda.h"

#include "platform/engine/Transform.h"

namespace dl {

void FRueda::frameTick() {
    if (ruedafisica) transform().setLocalRotation(ruedafisica->localRotation());
}

}  // namespace dl
