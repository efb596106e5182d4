#pragma once
// Suspension set-up and visuals for a rig whose suspension sits on another object than the
// controller's. Takes the first MotoController in the scene, so it suits scenes with one vehicle.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/physics/ConfigurableJoint.h"

namespace dl {

class MotoController;
class Node;

class MotoSuspensionManager : public Behaviour {
public:
    bool enable = false;
    Node* fSuspension = nullptr;
    Node* rSuspension = nullptr;
    float frontSpring = 0;
    float frontDamper = 0;
    float rearSpring = 0;
    float rearDamper = 0;
    Node* frontSuspensionMesh = nullptr;
    Node* spring = nullptr;
    // Built at set-up.
    JointDrive fDrive{0, 0, 0}, rDrive{0, 0, 0};
    SoftJointLimit fLimit;
    SoftJointLimitSpring fSpring;
    Vec3 initialSpringScale{0, 0, 0};

    void awake() override;
    void frameTick() override;

    MotoController* controller() const { return motoController.get(); }

private:
    Ref<MotoController> motoController;
    MissingReference missing_;
};

}  // namespace dl
