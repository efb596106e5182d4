/*
 * The followers read other objects' transforms and write only their own each frame, while
 * slidergiro moves a slider in the physics step. Billboard waits quietly for a camera; the other
 * ticking behaviours report an unset reference and skip that tick.
 */
#include "rider/Followers.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widget.h"

namespace dl {

void cabezavista::frameTick() {
    if (!cameravista) return missing_.report(*this, "cameravista");
    if (!bikepos) return missing_.report(*this, "bikepos");
    const Vec3 v = cameravista->position();
    transform().setPosition({v.x, bikepos->position().y + 1.2f, v.z});
}

void followhead::frameTick() {
    if (!targetObject) return missing_.report(*this, "targetObject");
    transform().setPosition(targetObject->position());
}

void followrpoint::frameTick() {
    if (!targetObj) return missing_.report(*this, "targetObj");
    const Vec3 p = targetObj->position();
    transform().setPosition({p.x, 0.5f, p.z});
    // Pitch and roll are dropped to keep the marker level; repeat brings the heading into one
    // turn, so -90 becomes 270.
    transform().setLocalEulerAngles({0, repeat(targetObj->eulerAngles().y, 360.0f), 0});
}

void vista::frameTick() {
    if (!target) return missing_.report(*this, "target");
    if (!bikepos) return missing_.report(*this, "bikepos");
    const Vec3 p = target->transform().position();
    transform().lookAt(Vec3(p.x, bikepos->position().y - 1.2f, p.z), vec3::up);
}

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
    transform().rotate({0, 180, 0}, Space::Self);
}

void slidergiro::physicsStep() {
    if (!joystickbase) return missing_.report(*this, "joystickbase");
    if (!sliderbase) return missing_.report(*this, "sliderbase");
    const float h = joystickbase->horizontal();
    float s = sliderbase->value();
    // With the stick centred, a slider less than 0.05 from zero snaps to it. Steps alone would
    // overshoot: 0.03 would go to -0.02 and back.
    if (h == 0 && s > -0.05f && s < 0.05f) {
        sliderbase->setValue(h);
        s = sliderbase->value();
    }
    if (h > s) {
        sliderbase->setValue(s + 0.05f);
        // Read back so that the downward test below compares against the slider's new value.
        s = sliderbase->value();
    }
    // Both steps can run in one tick: with the stick at 0.32 and the slider at 0.30, it rises to
    // 0.35 and returns to 0.30.
    if (joystickbase->horizontal() < s) sliderbase->setValue(s - 0.05f);
}

}  // namespace dl
