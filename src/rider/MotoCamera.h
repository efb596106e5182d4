#pragma once
// The chase camera: behind and above its target, following the target's heading with a
// critically damped yaw and a lagging height, looking at the target.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace dl {

class Node;

class MotoCamera : public Behaviour {
public:
    Ref<Node> target;  // the thrown body's hips can go away under it
    float distance = 20;
    float height = 5;
    float heightDamping = 2;
    float lookAtHeight = 0;
    float rotationSnapTime = 0.3f;

    void lateFrameTick() override;

    float currentUsedDistance() const { return usedDistance; }
    float currentYaw() const { return currentRotationAngle; }

private:
    Vec3 lookAtVector{0, 0, 0};
    float usedDistance = 0;
    float wantedRotationAngle = 0;
    float wantedHeight = 0;
    float currentRotationAngle = 0;
    float currentHeight = 0;
    Vec3 wantedPosition{0, 0, 0};
    float yVelocity = 0;
    float zVelocity = 0;
};

}  // namespace dl
