/*
 * Checks how the suspension manager sets up a fork joint and a swing arm joint, and how it scales
 * the visible spring afterwards. The rig builds both joints under a kinematic root and gives the
 * manager its values before the node enters the world. The joint checks read the result straight
 * after that, without a frame, while the spring checks turn the swing arm and advance one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/MotoSuspensionManager.h"

namespace dl {
namespace {

// A rig whose fork and swing arm joints sit apart from any controller.
struct SuspensionRig {
    World world;
    ConfigurableJoint* front = nullptr;
    ConfigurableJoint* rear = nullptr;
    Node* swingArm = nullptr;
    Node* spring = nullptr;
    MotoSuspensionManager* manager = nullptr;

    explicit SuspensionRig(bool enable) {
        PhysicsWorld::install(world);
        auto root = Node::create("rig");
        // A kinematic root doesn't fall or get pushed, so the jointed bodies have a fixed anchor.
        root->addComponent<RigidBody>()->setKinematic(true);
        Node* fork = root->createChild("fork");
        fork->addComponent<RigidBody>();
        front = fork->addComponent<ConfigurableJoint>();
        swingArm = root->createChild("swing arm");
        swingArm->addComponent<RigidBody>();
        rear = swingArm->addComponent<ConfigurableJoint>();
        // Both joints start as Limited so that a change shows: enabling keeps the front and frees
        // the rear, and disabling locks both.
        front->yMotion = rear->angularXMotion = JointMotion::Limited;
        spring = swingArm->createChild("spring");
        spring->transform().setLocalScale({1, 1.5f, 1});
        manager = root->addComponent<MotoSuspensionManager>();
        manager->enable = enable;
        manager->fSuspension = fork;
        manager->rSuspension = swingArm;
        manager->frontSpring = 3000;
        manager->frontDamper = 60;
        manager->rearSpring = 4000;
        manager->rearDamper = 80;
        manager->spring = spring;
        // Set-up runs as the node joins the world, so enable, the joints' nodes and the spring
        // values must be assigned before this line.
        world.addRoot(std::move(root));
    }
};

TEST(MotoSuspensionManagerTest, SpringsTheJointsWhenEnabled) {
    SuspensionRig rig(true);
    EXPECT_EQ(rig.front->yMotion, JointMotion::Limited);
    EXPECT_FLOAT_EQ(rig.front->linearLimit.limit, 0.01f);
    // The end stop has its own stiffness of 10000 and damping of 500. The manager's 3000 and 60 go
    // to the drive, which carries the travel between the stops.
    EXPECT_FLOAT_EQ(rig.front->linearLimitSpring.spring, 10000);
    EXPECT_FLOAT_EQ(rig.front->linearLimitSpring.damper, 500);
    EXPECT_FLOAT_EQ(rig.front->yDrive.positionSpring, 3000);
    EXPECT_FLOAT_EQ(rig.front->yDrive.positionDamper, 60);
    EXPECT_TRUE(std::isinf(rig.front->yDrive.maximumForce));
    // The rear has no angular limit, so its drive alone holds the swing arm up.
    EXPECT_EQ(rig.rear->angularXMotion, JointMotion::Free);
    EXPECT_FLOAT_EQ(rig.rear->angularXDrive.positionSpring, 4000);
    EXPECT_FLOAT_EQ(rig.rear->angularXDrive.positionDamper, 80);
    EXPECT_TRUE(std::isinf(rig.rear->angularXDrive.maximumForce));
    EXPECT_EQ(rig.manager->initialSpringScale, Vec3(1, 1.5f, 1));
}

TEST(MotoSuspensionManagerTest, LocksTheJointsAndHoldsTheSpringWhenDisabled) {
    SuspensionRig rig(false);
    EXPECT_EQ(rig.front->yMotion, JointMotion::Locked);
    EXPECT_EQ(rig.rear->angularXMotion, JointMotion::Locked);
    EXPECT_FLOAT_EQ(rig.front->yDrive.positionSpring, 0) << "no drive built";

    // The same 10 degrees shorten the spring in the enabled case below, so an unchanged 1.5 shows
    // that the switch also covers the visible part.
    rig.swingArm->transform().setRotation(quatFromEuler(10, 0, 0));
    rig.world.advanceFrame(0.02f);
    EXPECT_FLOAT_EQ(rig.spring->transform().localScale().y, 1.5f);
}

TEST(MotoSuspensionManagerTest, MovesTheSpringWithoutAController) {
    SuspensionRig rig(true);
    rig.world.time().timeScale = 0;  // the joints stay where they are put
    rig.swingArm->transform().setRotation(quatFromEuler(10, 0, 0));
    rig.world.advanceFrame(0.02f);
    // The scale drops by pitch / 20: 1.5 - 10 / 20 = 1.0.
    EXPECT_NEAR(rig.spring->transform().localScale().y, 1.0f, 1e-4);
}

}  // namespace
}  // namespace dl
