/*
 * Follows a target over the ground at a fixed height, taking its yaw but neither its pitch nor its
 * roll.
 */
#include "rider/followrpoint.h"

#include "platform/engine/Node.h"

namespace dl {

void followrpoint::frameTick() {
    if (!targetObj) return missing_.report(*this, "targetObj");
    const Vec3 p = targetObj->position();
    transform().setPosition({p.x, 0.5f, p.z});
    transform().setLocalEulerAngles({0, repeat(targetObj->eulerAngles().y, 360.0f), 0});
}

}  // namespace dl
