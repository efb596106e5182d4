/*
 * Makes one ragdoll limb follow an animated bone through its joint. start() reads torqueForce,
 * angularDamping and target once, so MotoRagdollJointImitation has to fill them in before it runs.
 * After that, lateFrameTick() turns the bone's change of rotation into the joint's target
 * rotation.
 */
#include "rider/MotoRagdollJointConfig.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "rider/MotoRagdollJointImitation.h"

namespace dl {

void MotoRagdollJointConfig::start() {
    ragdollJointImitation = getComponentInParent<MotoRagdollJointImitation>();
    if (!ragdollJointImitation) ragdollJointImitation = node().getComponentInOwnHierarchy<MotoRagdollJointImitation>();
    maxForce = 2000;
    springForce = 0;
    springDamping = 0;
    targetVel = Vec3(0, 0, 0);
    drive = JointDrive{torqueForce, angularDamping, maxForce};
    spring = SoftJointLimitSpring{springForce, springDamping};
    joint = getComponent<ConfigurableJoint>();
    if (!joint) return missing_.report(*this, "joint (the limb's ConfigurableJoint)");
    joint->slerpDrive = drive;
    joint->linearLimitSpring = spring;
    joint->rotationDriveMode = RotationDriveMode::Slerp;
    joint->targetAngularVelocity = targetVel;
    joint->configuredInWorldSpace = false;
    joint->swapBodies = true;
    const bool allLimited = joint->angularXMotion == JointMotion::Limited &&
                            joint->angularYMotion == JointMotion::Limited &&
                            joint->angularZMotion == JointMotion::Limited;
    // A joint limited on all three angular axes keeps its limits; any other mix is freed on all
    // three.
    if (!allLimited) {
        joint->angularXMotion = JointMotion::Free;
        joint->angularYMotion = JointMotion::Free;
        joint->angularZMotion = JointMotion::Free;
    }
    joint->xMotion = JointMotion::Locked;
    joint->yMotion = JointMotion::Locked;
    joint->zMotion = JointMotion::Locked;
    // With the inverse stored, the product in lateFrameTick() is the turn since the start: a bone
    // that began at 30 degrees and is now at 50 about the same axis gives 20.
    if (target) startingRotation = glm::inverse(target->localRotation());
}

void MotoRagdollJointConfig::lateFrameTick() {
    // Without a target the limb holds the pose it started in (identity target rotation).
    if (joint && target) joint->targetRotation = target->localRotation() * startingRotation;
    // Runs once per limb, on its first late tick, to pass on the crash pose.
    if (!onAnimatorIK) {
        if (ragdollJointImitation) ragdollJointImitation->CopyInitialPositions();
        onAnimatorIK = true;
    }
}

}  // namespace dl
