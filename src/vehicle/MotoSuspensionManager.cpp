#include "vehicle/MotoSuspensionManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "vehicle/MotoController.h"
#include "vehicle/SuspensionVisuals.h"

namespace dl {

namespace {
ConfigurableJoint* jointOf(Node* holder, const Behaviour& owner, const char* field) {
    if (!holder) return nullptr;
    auto* joint = holder->getComponent<ConfigurableJoint>();
    if (!joint) log::error(owner.describe() + ": " + field + " has no ConfigurableJoint");
    return joint;
}
}  // namespace

void MotoSuspensionManager::awake() {
    motoController = world().findObjectOfType<MotoController>();
    ConfigurableJoint* front = jointOf(fSuspension, *this, "fSuspension");
    ConfigurableJoint* rear = jointOf(rSuspension, *this, "rSuspension");
    if (enable) {
        if (front) {
            front->yMotion = JointMotion::Limited;
            fLimit.limit = 0.01f;
            front->linearLimit = fLimit;
            fSpring.spring = 10000;
            fSpring.damper = 500;
            front->linearLimitSpring = fSpring;
            fDrive = {frontSpring, frontDamper, kInfinity};
            front->yDrive = fDrive;
        }
        if (rear) {
            rear->angularXMotion = JointMotion::Free;
            rDrive = {rearSpring, rearDamper, kInfinity};
            rear->angularXDrive = rDrive;
        }
    } else {
        if (front) front->yMotion = JointMotion::Locked;
        if (rear) rear->angularXMotion = JointMotion::Locked;
    }
    if (spring) initialSpringScale = spring->transform().localScale();
}

void MotoSuspensionManager::frameTick() {
    if (!enable) return;
    Node* handles = nullptr;
    if (motoController) handles = motoController->motoGeometry.handles;
    else  // the fork has no handlebar to follow; the spring still moves
        missing_.check(!frontSuspensionMesh, *this, "no MotoController in the scene for frontSuspensionMesh to follow");
    moveSuspensionVisuals(SuspensionParts{frontSuspensionMesh, handles, rSuspension, spring, initialSpringScale});
}

}  // namespace dl
