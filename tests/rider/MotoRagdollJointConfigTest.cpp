/*
 * Builds a small ragdoll beside a tagged animated copy and checks how its joints are set up and
 * driven. The builder puts only a MotoRagdollJointImitation on the body; after the first frame the
 * limbs' joints have been rewritten and the limbs looked up carry a MotoRagdollJointConfig. Body's
 * constructor runs that frame, so every test starts from configured joints. From then on, turning
 * a bone of the copy and advancing a frame must move the drive target of the matching joint.
 */
#include <gtest/gtest.h>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "rider/MotoRagdollJointConfig.h"
#include "rider/MotoRagdollJointImitation.h"

namespace dl {
namespace {

// A body of three limbs under its hips, thrown as a copy of a template kept beside the animated
// copy it imitates, as under a vehicle; limbs "a" and "b" have tagged counterparts, "loose" has
// none.
std::unique_ptr<Node> buildBody(World&);

struct Body {
    World world;
    Node* copyHips;
    Node* bodyRoot;
    // The copy and its tags are complete before the body is instantiated and the first frame runs,
    // so the bones are there to be found when the limbs look for their targets.
    Body() {
        PhysicsWorld::install(world);
        Node* vehicle = world.createRoot("vehicle");
        Node* copy = vehicle->createChild("copy");
        copy->setTag("AnimationToFollow");
        copyHips = copy->createChild("mixamorig:Hips");
        for (const char* n : {"a", "b"}) {
            Node* bone = copyHips->createChild(n);
            bone->setTag("TrackedLimb");
            // The starting pose is not the identity, so a drive target that ignored it would be 10
            // degrees out in the last test.
            bone->transform().setLocalEulerAngles({10, 0, 0});
        }
        copyHips->createChild("loose");  // untagged: not imitated
        Node* tpl = vehicle->createChild("body");
        // The template node has no limbs of its own; buildBody makes them for the instance. It
        // stays inactive, and the instance is activated explicitly.
        tpl->setActive(false);
        tpl->setSourceTemplate(Template{"body", buildBody});
        bodyRoot = world.instantiate(*tpl, Vec3(0), identityQuat());
        bodyRoot->setActive(true);
        world.advanceFrame(1.0f / 60);
    }
    ConfigurableJoint* joint(const char* limb) {
        return bodyRoot->findDescendant(limb)->getComponent<ConfigurableJoint>();
    }
};

std::unique_ptr<Node> buildBody(World&) {
    auto body = Node::create("body");
    Node* hips = body->createChild("mixamorig:Hips");
    auto* hipsBody = hips->addComponent<RigidBody>();
    struct Limb {
        const char* name;
        JointMotion x, y, z;
    } limbs[] = {
        {"a", JointMotion::Limited, JointMotion::Limited, JointMotion::Locked},   // two axes
        {"b", JointMotion::Limited, JointMotion::Limited, JointMotion::Limited},  // all three
        {"loose", JointMotion::Limited, JointMotion::Locked, JointMotion::Locked},
    };
    for (auto& l : limbs) {
        Node* n = hips->createChild(l.name);
        // The mass of 5 here and the free xMotion below differ from the 1 and Locked expected
        // later, so those checks pass only if the configuration overwrites them.
        n->addComponent<RigidBody>()->setMass(5);
        auto* j = n->addComponent<ConfigurableJoint>();
        j->connectedBody = hipsBody;
        j->angularXMotion = l.x;
        j->angularYMotion = l.y;
        j->angularZMotion = l.z;
        j->xMotion = JointMotion::Free;
    }
    body->addComponent<MotoRagdollJointImitation>();
    return body;
}

TEST(MotoRagdollJointConfig, LimbsLimitedOnAllThreeAxesKeepTheirLimitsOthersGoFree) {
    Body b;
    struct Case {
        const char* limb;
        JointMotion expected;
    } cases[] = {{"a", JointMotion::Free}, {"b", JointMotion::Limited}, {"loose", JointMotion::Free}};
    // Limb "a" has two limited axes and "loose" one, and both end free on all three, even where an
    // axis was locked. Only "b", limited on every axis, keeps its limits.
    for (auto c : cases) {
        ConfigurableJoint* j = b.joint(c.limb);
        EXPECT_EQ(j->angularXMotion, c.expected) << c.limb;
        EXPECT_EQ(j->angularYMotion, c.expected) << c.limb;
        EXPECT_EQ(j->angularZMotion, c.expected) << c.limb;
        EXPECT_EQ(j->xMotion, JointMotion::Locked);
        EXPECT_EQ(j->yMotion, JointMotion::Locked);
        EXPECT_EQ(j->zMotion, JointMotion::Locked);
        EXPECT_EQ(j->rotationDriveMode, RotationDriveMode::Slerp);
        EXPECT_EQ(j->projectionMode, JointProjectionMode::PositionAndRotation);
        EXPECT_FALSE(j->enablePreprocessing);
        EXPECT_TRUE(j->swapBodies);
        EXPECT_FALSE(j->configuredInWorldSpace);
        EXPECT_FLOAT_EQ(j->slerpDrive.maximumForce, 2000);
        EXPECT_FLOAT_EQ(j->node().getComponent<RigidBody>()->mass(), 1);
    }
}

TEST(MotoRagdollJointConfig, TrackedLimbsGetTheStiffDriveAndFollowTheirBone) {
    Body b;
    auto* a = b.joint("a")->node().getComponent<MotoRagdollJointConfig>();
    auto* loose = b.joint("loose")->node().getComponent<MotoRagdollJointConfig>();
    ASSERT_TRUE(a && loose);
    EXPECT_EQ(a->target, &b.copyHips->findChild("a")->transform());
    // The copy does have a bone named "loose", but it is untagged, so a matching name alone gives
    // no target. Without one the limb gets no spring and hangs limp.
    EXPECT_EQ(loose->target, nullptr);
    EXPECT_FLOAT_EQ(b.joint("a")->slerpDrive.positionSpring, 1000);
    EXPECT_FLOAT_EQ(b.joint("a")->slerpDrive.positionDamper, 100);
    EXPECT_FLOAT_EQ(b.joint("loose")->slerpDrive.positionSpring, 0);

    // The first late tick copied the body's pose onto the copy; turning the bone from there
    // turns the drive's target by the same amount.
    Node* bone = b.copyHips->findChild("a");
    const Quat start = bone->transform().localRotation();
    // Multiplying on the left applies the 40 degrees about the parent's axes, on top of the pose
    // the bone already has.
    bone->transform().setLocalRotation(quatFromEuler(0, 40, 0) * start);
    b.world.advanceFrame(1.0f / 60);
    // The target is the bone's rotation measured from its starting pose of 10 degrees about x. A
    // bone still in that pose would give the identity.
    const Quat expected = bone->transform().localRotation() * glm::inverse(quatFromEuler(10, 0, 0));
    EXPECT_LT(angleBetween(b.joint("a")->targetRotation, expected), 0.01f);
}

}  // namespace
}  // namespace dl
