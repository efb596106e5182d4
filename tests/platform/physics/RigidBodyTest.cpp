/*
 * Checks how a rigid body turns forces, limits and outside placement into motion. The tests create
 * bodies through the fixture, set their properties, step the world 0.02 s at a time and compare
 * velocity and pose with simple mechanics. Gravity is switched off wherever it would blur the
 * quantity measured. The later tests cover the exchange between node and body: the simulation
 * writes poses to nodes, and a pose set on a node from a step hook is taken up by its body.
 */
#include <cmath>

#include "platform/physics/PhysicsFixture.h"

namespace dl::test {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, FallFreelyUnderGravityAndRestOnTheGroundWithoutSinking) {
    Node* falling = sphere(Vec3(10, 100, 0));
    ground();
    Node* resting = box(Vec3(0, 0.5f, 0));
    steps(50);
    EXPECT_NEAR(body(falling).velocity().y, -9.81f, 0.02f);
    // Stepping in 0.02 s pieces can differ from the exact parabola by about 0.5 * 9.81 * 0.02 =
    // 0.098 m after one second, which the 0.15 tolerance allows for.
    EXPECT_NEAR(falling->transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
    steps(50);
    // Two seconds on the ground: still, level, at its height.
    EXPECT_NEAR(resting->transform().position().y, 0.5f, 0.01f);
    EXPECT_LT(glm::length(body(resting).velocity()), 0.01f);
    EXPECT_LT(angleBetween(resting->transform().rotation(), identityQuat()), 0.1f);
}

struct ModeCase {
    ForceMode mode;
    float mass;
    bool torque;
    float expected;  // change of speed (or turn rate) about x after one step, for 1 unit of push
};

TEST_F(Bodies, ForceModesChangeVelocityAsDefined) {
    // A unit cube has inertia m/6 about each axis.
    const ModeCase cases[] = {
        {ForceMode::Force, 1, false, kStep},        {ForceMode::Force, 4, false, kStep / 4},
        {ForceMode::Impulse, 1, false, 1},          {ForceMode::Impulse, 4, false, 0.25f},
        {ForceMode::Acceleration, 1, false, kStep}, {ForceMode::Acceleration, 4, false, kStep},
        {ForceMode::VelocityChange, 4, false, 1},   {ForceMode::Force, 1, true, 6 * kStep},
        {ForceMode::Force, 4, true, 1.5f * kStep},  {ForceMode::Impulse, 1, true, 6},
        {ForceMode::Impulse, 4, true, 1.5f},        {ForceMode::Acceleration, 1, true, kStep},
        {ForceMode::Acceleration, 4, true, kStep},  {ForceMode::VelocityChange, 4, true, 1},
    };
    float x = 0;
    // Force and Acceleration are scaled by the step length, Impulse and VelocityChange are not;
    // Force and Impulse are divided by mass or inertia, the other two are not. A unit Force on 4
    // kg gives 0.02 / 4 = 0.005 m/s, and a unit angular Impulse on the same cube gives 1 / (4 / 6)
    // = 1.5 rad/s.
    for (const ModeCase& c : cases) {
        Node* n = box(Vec3(x += 10, 50, 0), Vec3(1), c.mass);
        RigidBody& rb = body(n);
        // With gravity, angular drag and the spin cap out of the way, the change measured is due
        // to the push alone.
        rb.setUseGravity(false);
        rb.setAngularDrag(0);
        rb.setMaxAngularVelocity(kInfinity);
        steps(1);
        if (c.torque) rb.addTorque(Vec3(1, 0, 0), c.mode);
        else rb.addForce(Vec3(1, 0, 0), c.mode);
        steps(1);
        const float got = c.torque ? rb.angularVelocity().x : rb.velocity().x;
        // The tolerance is a thousandth of the expected value, because the results range from
        // 0.005 to 6 and a fixed margin would be too loose for the small ones.
        EXPECT_NEAR(got, c.expected, c.expected * 1e-3f)
            << "mode " << int(c.mode) << " mass " << c.mass << (c.torque ? " torque" : " force");
        // Continuous modes act for one step only.
        steps(1);
        EXPECT_NEAR(c.torque ? rb.angularVelocity().x : rb.velocity().x, got, c.expected * 1e-3f);
        world.destroy(n);
    }
}

TEST_F(Bodies, RotationFreezeAboutYStopsYawButNotPitch) {
    Node* n = box(Vec3(0, 50, 0));
    RigidBody& rb = body(n);
    rb.setUseGravity(false);
    rb.setConstraints(FreezeRotationY);
    rb.setAngularVelocity(Vec3(1, 1, 0));
    // Read before any step has run: the frozen component is already dropped when the velocity is
    // set.
    EXPECT_FLOAT_EQ(rb.angularVelocity().y, 0);
    // With an inertia of 1/6, the x part adds 0.5 * 6 = 3 rad/s to the 1 already there. The y part
    // would add 18 if the freeze did not hold it back.
    rb.addTorque(Vec3(0.5f, 3, 0), ForceMode::Impulse);
    steps(20);
    EXPECT_GT(rb.angularVelocity().x, 1.5f);
    EXPECT_FLOAT_EQ(rb.angularVelocity().y, 0);
    // Turned about x only: its right axis has not moved, its forward axis has.
    EXPECT_NEAR(glm::length(n->transform().right() - vec3::right), 0, 1e-4f);
    EXPECT_LT(n->transform().forward().z, 0.9f);

    rb.setConstraints(FreezeNone);
    // The same kind of push now takes effect, about 3 rad/s, which shows that lifting the
    // constraint restores the axis.
    rb.addTorque(Vec3(0, 0.5f, 0), ForceMode::Impulse);
    steps(1);
    EXPECT_GT(rb.angularVelocity().y, 1);
}

TEST_F(Bodies, MaxAngularVelocityAndAngularDragAreApplied) {
    Node* n = box(Vec3(0, 50, 0));
    RigidBody& rb = body(n);
    rb.setUseGravity(false);
    rb.setAngularDrag(0);
    rb.setAngularVelocity(Vec3(0, 40, 0));
    steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 7, 1e-3f);  // the default cap
    // The cap has to go before the speed is set again, or the spin would be held to 7 once more
    // and the drag check would start from the wrong value.
    rb.setMaxAngularVelocity(kInfinity);
    rb.setAngularVelocity(Vec3(0, 40, 0));
    rb.setAngularDrag(1);
    steps(50);
    // Drag of 1 over one second leaves 40 / e = 14.72 rad/s. Scaling by 0.98 in each of the 50
    // steps would give 14.57, still within the tolerance.
    EXPECT_NEAR(rb.angularVelocity().y, 40 * std::exp(-1.0f), 0.2f);
}

TEST_F(Bodies, ABehaviourPlacingTheNodeMovesTheBodyAndKeepsItsVelocity) {
    Node* n = box(Vec3(0, 50, 0));
    RigidBody& rb = body(n);
    rb.setUseGravity(false);
    rb.setVelocity(Vec3(2, 0, 0));
    auto* hook = n->addComponent<StepHook>();
    int step = 0;
    hook->onStep = [&] {
        // The node is moved in the fifth step, before that step is simulated. The body then
        // travels one step from its new place, so x ends at 2 * 0.02 = 0.04. Its velocity stays
        // along world x even though the node has turned.
        if (++step == 5) {
            n->transform().setPosition(Vec3(0, 10, 0));
            n->transform().setRotation(angleAxis(90, vec3::up));
        }
    };
    steps(5);
    EXPECT_NEAR(n->transform().position().x, 2 * kStep, 1e-4f);
    EXPECT_NEAR(n->transform().position().y, 10, 1e-4f);
    EXPECT_NEAR(angleBetween(n->transform().rotation(), angleAxis(90, vec3::up)), 0, 0.01f);
    EXPECT_NEAR(rb.velocity().x, 2, 1e-4f);
}

TEST_F(Bodies, ChildBodiesFollowTheirOwnSimulationUnderAMovingParent) {
    // Bodies nested in one hierarchy, as on a vehicle: each falls on its own, none is teleported
    // back by the others' write-back.
    Node* root = box(Vec3(0, 100, 0));
    // The builder places nodes in world space after parenting them, so 3 is the world x and not an
    // offset from the parent.
    Node* child = sphere(Vec3(3, 100, 0), 0.5f, 1, root);
    Node* grandchild = sphere(Vec3(6, 100, 0), 0.5f, 1, child);
    body(root).setVelocity(Vec3(0, 0, 5));
    steps(50);
    const float expectedY = 100 - 0.5f * 9.81f;
    EXPECT_NEAR(root->transform().position().z, 5, 1e-3f);
    for (Node* n : {child, grandchild}) {
        EXPECT_NEAR(n->transform().position().y, expectedY, 0.15f);
        // The root has moved 5 m along z by now. Children carried along by their parent's
        // transform would show that here.
        EXPECT_NEAR(n->transform().position().z, 0, 1e-3f);
        EXPECT_NEAR(body(n).velocity().y, -9.81f, 0.02f);
    }
    EXPECT_NEAR(grandchild->transform().position().x, 6, 1e-3f);
}

TEST_F(Bodies, KinematicBodiesFollowTheirNodeAndPushDynamicOnes) {
    ground();
    Node* pusher = box(Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 10);
    body(pusher).setKinematic(true);
    Node* pushed = box(Vec3(1.2f, 0.5f, 0));
    auto* hook = pusher->addComponent<StepHook>();
    hook->onStep = [&] { pusher->transform().translate(Vec3(0.04f, 0, 0), Space::World); };
    steps(50);
    // Fifty moves of 0.04 m add up to 2 m, so the push does not hold the kinematic body back.
    EXPECT_NEAR(pusher->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);
    // The pusher's front face ends at 2.5, which puts the centre of a touching unit cube at 3.0.
    // The limit of 2.9 leaves a little room for overlap in the contact.
    EXPECT_GT(pushed->transform().position().x, 2.9f);
}

}  // namespace
}  // namespace dl::test
