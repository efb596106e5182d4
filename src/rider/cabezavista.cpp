/*
 * Places its object above or below the camera point, at a height taken from the bike, once both
 * references are set.
 */
#include "rider/cabezavista.h"

#include "platform/engine/Node.h"

namespace dl {

void cabezavista::frameTick() {
    if (!cameravista) return missing_.report(*this, "cameravista");
    if (!bikepos) return missing_.report(*this, "bikepos");
    const Vec3 v = cameravista->position();
    transform().setPosition({v.x, bikepos->position().y + 1.2f, v.z});
}

}  // namespace dl
