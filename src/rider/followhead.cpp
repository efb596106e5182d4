/*
 * Copies the target's position each frame and leaves its own rotation alone.
 */
#include "rider/followhead.h"

#include "platform/engine/Node.h"

namespace dl {

void followhead::frameTick() {
    if (!targetObject) return missing_.report(*this, "targetObject");
    transform().setPosition(targetObject->position());
}

}  // namespace dl
