/*
 * Adds smoothed pointer motion up into a yaw and a pitch, then rebuilds the local rotation from a
 * base direction on each late frame. The base is read at awake and, with autoRotate on, again once
 * the motion has died away, so a turn made elsewhere becomes the new starting point.
 */
#include "rider/MotoPerfectMouseLook.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {

namespace {
float wrap360(float a) { return repeat(a, 360.0f); }
}  // namespace

void MotoPerfectMouseLook::rebase() {
    const Vec3 e = transform().localEulerAngles();
    targetDirection = Vec2(wrap360(e.x), wrap360(e.y));
}

void MotoPerfectMouseLook::awake() { rebase(); }

void MotoPerfectMouseLook::lateFrameTick() {
    const Quat base = quatFromEuler(targetDirection.x, targetDirection.y, 0);
    const Input& in = world().input();
    Vec2 m(in.getAxisRaw("Mouse X"), in.getAxisRaw("Mouse Y"));
    m *= sensitivity * smoothing;
    for (int i = 0; i < 2; ++i) {
        // A smoothing of 0 also zeroes m above, so that axis takes nothing in.
        const float k = smoothing[i] == 0 ? 1.0f : clamp01(1.0f / smoothing[i]);
        // Closes a fixed share of the gap per frame, whatever the frame time. With sensitivity 2
        // and smoothing 3, an axis of 1 gives m = 6, of which the first frame takes 2.
        _smoothMouse[i] += (m[i] - _smoothMouse[i]) * k;
    }
    _mouseAbsolute += _smoothMouse;

    if (glm::dot(_smoothMouse, _smoothMouse) < 1e-10f && autoRotate) {
        rebase();
        _mouseAbsolute = Vec2(0, 0);
        movement = false;
        return;
    }
    movement = true;
    if (clampInDegrees.x < 360)
        _mouseAbsolute.x = std::clamp(_mouseAbsolute.x, -clampInDegrees.x / 2, clampInDegrees.x / 2);
    if (clampInDegrees.y < 360)
        _mouseAbsolute.y = std::clamp(_mouseAbsolute.y, -clampInDegrees.y / 2, clampInDegrees.y / 2);

    Transform& t = transform();
    t.setLocalRotation(angleAxis(-_mouseAbsolute.y, base * vec3::right) * base);
    // Needs the pitch written just above, since world up is converted into the object's pitched
    // frame.
    const Quat yawTurn = angleAxis(_mouseAbsolute.x, t.inverseTransformDirection(vec3::up));
    t.setLocalRotation(t.localRotation() * yawTurn);
}

}  // namespace dl
