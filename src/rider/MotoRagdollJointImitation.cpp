/*
 * Turns a freshly made body into one that flies on from the vehicle and imitates an animated copy.
 * Control runs one way through start: find the vehicle, its rider and the tagged copy, take the
 * rider's place, collect bones and joints, then fit each collected joint with a
 * MotoRagdollJointConfig. Matching the pose of rider, body and copy is a separate step that start
 * does not take.
 */
#include "rider/MotoRagdollJointImitation.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "rider/MotoAnimController.h"
#include "rider/MotoRagdollJointConfig.h"
#include "rider/RiderBones.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {

// Active nodes of a subtree, parents before children.
template <class F>
void forEachActive(Node& top, F&& f) {
    top.visitMutable([&](Node& n) {
        if (!n.activeSelf()) return false;
        f(n);
        return true;
    });
}
}  // namespace

void MotoRagdollJointImitation::start() {
    motoController = node().getComponentInOwnHierarchy<MotoController>();
    if (motoController) {
        if (auto* a = motoController->node().getComponentInChildren<MotoAnimController>(true))
            CharacterCopyPosition = &a->node();
    }
    CharacterCopyAnimations = node().homeRoot()->findDescendantWithTag("AnimationToFollow");
    if (CharacterCopyPosition && motoController) {
        const Vec3 rider = CharacterCopyPosition->transform().position();
        // Ground position and rotation come from the rider, the height from the vehicle.
        transform().setPositionAndRotation({rider.x, motoController->transform().position().y, rider.z},
                                           CharacterCopyPosition->transform().rotation());
    } else {
        log::error(describe() + ": no rider on a MotoController to take the place of");
    }
    // Order matters: this fills the two lists that AddJointFollowScript reads, and takes the
    // launch velocity from the motoController found above.
    PopulateArrays();
    AddJointFollowScript();
}

void MotoRagdollJointImitation::PopulateArrays() {
    animRoot = nullptr;
    if (CharacterCopyAnimations)
        if (Node* hips = CharacterCopyAnimations->findChild(bones::hips)) animRoot = &hips->transform();
    allAnimTrans.clear();
    if (animRoot)
        forEachActive(animRoot->node(), [&](Node& n) {
            // Only bones carrying limbTag are collected, so an untagged bone can't become a
            // joint's target even if its name matches.
            if (n.tag() == limbTag) allAnimTrans.push_back(&n.transform());
        });
    else log::error(describe() + ": the \"AnimationToFollow\" copy has no direct child " + bones::hips);

    // Without a vehicle or its rigid body the limbs start at rest.
    const Vec3 launch = motoController && motoController->rb ? motoController->rb->velocity() * launchVelocityMultiplier
                                                             : Vec3(0);
    confJoints.clear();
    forEachActive(node(), [&](Node& n) {
        auto* j = n.getComponent<ConfigurableJoint>();
        auto* body = n.getComponent<RigidBody>();
        if (!j) {
            // The hips carry no joint; they fly with the limbs all the same.
            if (body && n.name() == bones::hips) body->setVelocity(launch);
            return;
        }
        confJoints.push_back(j);
        j->projectionMode = JointProjectionMode::PositionAndRotation;
        j->projectionDistance = 5;
        j->projectionAngle = 5;
        j->enablePreprocessing = false;
        if (body) {
            body->setSolverIterations(4);
            // Every jointed limb gets the same mass; the hips, handled above, keep their own.
            body->setMass(static_cast<float>(bodyPartMass));
            body->setVelocity(launch);
            body->setMaxAngularVelocity(kInfinity);
        }
    });
}

void MotoRagdollJointImitation::AddJointFollowScript() {
    for (ConfigurableJoint* j : confJoints) {
        auto* cfg = j->node().addComponent<MotoRagdollJointConfig>();
        for (Transform* bone : allAnimTrans) {
            // Bones pair with joints by exact name, and a later duplicate overwrites an earlier
            // one. A joint with no match still gets its config, but with a null target and zero
            // torqueForce and angularDamping.
            if (bone->node().name() != j->node().name()) continue;
            cfg->torqueForce = Stiffness;
            cfg->angularDamping = jointAngularDamping;
            cfg->target = bone;
        }
    }
}

// Passes the pose along in two steps, rider to body and then body to copy; the second reads what
// the first wrote, so they can't be swapped. Only local rotations of active nodes move. The hips
// join the first step by name, but the second takes jointed nodes only.
void MotoRagdollJointImitation::CopyInitialPositions() {
    if (CharacterCopyPosition)
        forEachActive(node(), [&](Node& b) {
            if (!b.getComponent<ConfigurableJoint>() && b.name() != bones::hips) return;
            forEachActive(*CharacterCopyPosition, [&](Node& r) {
                if (r.name() == b.name()) b.transform().setLocalRotation(r.transform().localRotation());
            });
        });
    if (CharacterCopyAnimations)
        forEachActive(node(), [&](Node& b) {
            if (!b.getComponent<ConfigurableJoint>()) return;
            forEachActive(*CharacterCopyAnimations, [&](Node& a) {
                if (a.name() == b.name()) a.transform().setLocalRotation(b.transform().localRotation());
            });
        });
}

}  // namespace dl
