/*
 * Each late tick reads the camera's own height and yaw, eases them toward the target's, then
 * places the camera behind the target and aims it. The damping velocities and the used distance
 * carry over between frames.
 */
#include "rider/MotoCamera.h"

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "rider/SmoothDamp.h"

namespace dl {

void MotoCamera::lateFrameTick() {
    Node* t = target.get();
    // With the target gone, the camera keeps its last pose.
    if (!t) return;
    const Time& time = world().time();
    const Transform& tt = t->transform();
    Transform& self = transform();

    wantedHeight = tt.position().y + height;
    currentHeight = self.position().y;
    wantedRotationAngle = tt.eulerAngles().y;
    currentRotationAngle = self.eulerAngles().y;
    currentRotationAngle = smoothDampAngle(currentRotationAngle, wantedRotationAngle, yVelocity, rotationSnapTime,
                                           kInfinity, time.deltaTime);
    // Per rendered frame on purpose: the lag is a fraction of the gap each frame.
    currentHeight += (wantedHeight - currentHeight) * clamp01(heightDamping * time.fixedDeltaTime);
    wantedPosition = Vec3(tt.position().x, currentHeight, tt.position().z);
    // The used distance starts at 0, so the camera eases outward from the target at first.
    usedDistance = smoothDampAngle(usedDistance, distance, zVelocity, 0.1f, kInfinity, time.deltaTime);
    const float yaw = currentRotationAngle * kDeg2Rad;
    // At yaw 0 this backs off along z alone; at yaw 90, along x alone.
    wantedPosition.x -= usedDistance * std::sin(yaw);
    wantedPosition.z -= usedDistance * std::cos(yaw);
    self.setPosition(wantedPosition);
    self.lookAt(tt.position() + lookAtVector);
    // Set after the aim, so the first frame looks at the target itself and a changed lookAtHeight
    // shows one frame later.
    lookAtVector = Vec3(0, lookAtHeight, 0);
}

}  // namespace dl
