#pragma once
// On the root of the thrown body: places it where the rider sat, launches its limbs with the
// vehicle's velocity and fits every limb joint with a drive towards the same-named bone of the
// animated copy of the rider.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace dl {

class ConfigurableJoint;
class MotoController;
class Node;
class Transform;

class MotoRagdollJointImitation : public Behaviour {
public:
    int bodyPartMass = 1;
    float jointAngularDamping = 100;
    float Stiffness = 1000;
    float launchVelocityMultiplier = 1;
    std::vector<Transform*> allAnimTrans;
    std::vector<ConfigurableJoint*> confJoints;

    void start() override;
    void PopulateArrays();
    void AddJointFollowScript();
    void CopyInitialPositions();

    Node* characterCopyPosition() const { return CharacterCopyPosition; }
    Node* characterCopyAnimations() const { return CharacterCopyAnimations; }
    MotoController* controller() const { return motoController; }

private:
    std::string limbTag = "TrackedLimb";
    Node* CharacterCopyPosition = nullptr;
    Node* CharacterCopyAnimations = nullptr;
    MotoController* motoController = nullptr;
    Transform* animRoot = nullptr;
};

}  // namespace dl
