#pragma once
// One limb of the thrown body: its joint's slerp drive pulls the limb towards the rotation of
// the same-named bone of the animated copy, measured from where that bone started.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/MissingReference.h"
#include "platform/physics/ConfigurableJoint.h"

namespace dl {

class MotoRagdollJointImitation;
class Node;
class Transform;

class MotoRagdollJointConfig : public Behaviour {
public:
    bool invert = false;  // declared setting; not read
    float torqueForce = 0;
    float angularDamping = 0;
    float maxForce = 0;
    float springForce = 0;
    float springDamping = 0;
    Vec3 targetVel{0, 0, 0};
    Transform* target = nullptr;

    void start() override;
    void lateFrameTick() override;

    ConfigurableJoint* configuredJoint() const { return joint; }

private:
    [[maybe_unused]] Node* limb = nullptr;  // declared; not used
    JointDrive drive;
    SoftJointLimitSpring spring;
    ConfigurableJoint* joint = nullptr;
    Quat startingRotation{1, 0, 0, 0};
    MotoRagdollJointImitation* ragdollJointImitation = nullptr;
    bool onAnimatorIK = false;
    MissingReference missing_;
};

}  // namespace dl
