/*
 * Turns its object each frame towards a point level with the bike's lower side, directly above or
 * below the target.
 */
#include "rider/vista.h"

#include "platform/engine/Node.h"

namespace dl {

void vista::frameTick() {
    if (!target) return missing_.report(*this, "target");
    if (!bikepos) return missing_.report(*this, "bikepos");
    const Vec3 p = target->transform().position();
    transform().lookAt(Vec3(p.x, bikepos->position().y - 1.2f, p.z), vec3::up);
}

}  // namespace dl
