/*
 * Turns its object by the first active camera it finds and keeps that camera until the reference
 * goes empty.
 */
#include "rider/Billboard.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace dl {

void Billboard::frameTick() {
    if (!cam) {
        for (Camera* c : world().findObjectsOfType<Camera>())
            if (c->isActiveAndEnabled()) {
                cam = c;
                break;
            }
        if (!cam) return;
    }
    transform().lookAt(cam->transform().position(), vec3::up);
    // The half turn brings round to the camera the side that lookAt left facing away.
    transform().rotate({0, 180, 0}, Space::Self);
}

}  // namespace dl
