#pragma once
// The suspension of a rig: the joint set-up that springs (or locks) the fork and the swing arm,
// and the visuals: the visible fork follows the handlebar, the visible rear shock shortens as the
// swing arm rises. MotoController and MotoSuspensionManager share them; both carry the fields by
// the same names.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/physics/ConfigurableJoint.h"

namespace dl {

// Set-up: sprung fork and swing arm when `enable`, locked otherwise; the spring's scale at
// set-up. A holder without a joint is logged and skipped.
template <class Rig>
void setUpSuspension(Rig& rig) {
    auto jointOf = [&rig](Node* holder, const char* field) -> ConfigurableJoint* {
        if (!holder) return nullptr;
        auto* joint = holder->getComponent<ConfigurableJoint>();
        if (!joint) log::error(rig.describe() + ": " + field + " has no ConfigurableJoint");
        return joint;
    };
    ConfigurableJoint* front = jointOf(rig.fSuspension, "fSuspension");
    ConfigurableJoint* rear = jointOf(rig.rSuspension, "rSuspension");
    if (rig.enable) {
        if (front) {
            front->yMotion = JointMotion::Limited;
            rig.fLimit.limit = 0.01f;
            front->linearLimit = rig.fLimit;
            rig.fSpring.spring = 10000;
            rig.fSpring.damper = 500;
            front->linearLimitSpring = rig.fSpring;
            rig.fDrive = {rig.frontSpring, rig.frontDamper, kInfinity};
            front->yDrive = rig.fDrive;
        }
        if (rear) {
            rear->angularXMotion = JointMotion::Free;
            rig.rDrive = {rig.rearSpring, rig.rearDamper, kInfinity};
            rear->angularXDrive = rig.rDrive;
        }
    } else {
        if (front) front->yMotion = JointMotion::Locked;
        if (rear) rear->angularXMotion = JointMotion::Locked;
    }
    if (rig.spring) rig.initialSpringScale = rig.spring->transform().localScale();
}

struct SuspensionParts {
    Node* frontSuspensionMesh = nullptr;  // visible fork
    Node* handles = nullptr;              // handlebar it turns with
    Node* rSuspension = nullptr;          // swing arm
    Node* spring = nullptr;               // visible rear shock spring
    Vec3 initialSpringScale{1, 1, 1};
};

// Swing-arm pitch readings inside this open window, in degrees, squeeze the spring.
inline constexpr float kSpringWindowDegrees = 20;

void moveSuspensionVisuals(const SuspensionParts& parts);

}  // namespace dl
