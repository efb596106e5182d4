/*
 * Drops, slides and balances bodies in a small world and checks what the collision side of the
 * physics reports and does. Each test places nodes with the fixture's builders, advances time in
 * 0.02 s steps, then reads transforms, body velocities or the contacts a StepHook has gathered. A
 * hook records from the moment it is added, so it goes on before the steps whose contacts matter.
 * Expected values come from closed formulas, with tolerances for stepping and contact softness.
 */
#include <cmath>

#include "platform/physics/PhysicsFixture.h"

namespace dl::test {
namespace {

using Contacts = PhysicsFixture;

TEST_F(Contacts, ADroppedSphereReportsItsImpactSpeedOnBothSidesOnce) {
    Node* floor = ground(0);
    Node* ball = sphere(Vec3(0, 1.5f, 0), 0.5f);  // its bottom 1 m above the ground
    auto* ballHook = ball->addComponent<StepHook>();
    auto* floorHook = floor->addComponent<StepHook>();
    // Falling 1 m takes about 0.45 s, or 23 steps. The remaining steps leave the ball lying on the
    // floor, so a count of one also shows that a lasting touch isn't reported again.
    steps(100);
    ASSERT_EQ(ballHook->contacts.size(), 1u);
    ASSERT_EQ(floorHook->contacts.size(), 1u);
    const Contact& c = ballHook->contacts[0];
    // A fall of 1 m from rest ends at sqrt(2 * 9.81 * 1) = 4.43 m/s.
    EXPECT_NEAR(c.relativeSpeed, std::sqrt(2 * 9.81f), 0.1f);
    EXPECT_EQ(c.thisCollider, ball->getComponent<Collider>());
    EXPECT_EQ(c.otherCollider, floor->getComponent<Collider>());
    EXPECT_EQ(c.otherNode, floor);
    // The ground has a collider but no RigidBody, so the ball's record names no other body, while
    // the floor's record below names the ball's.
    EXPECT_EQ(c.otherBody, nullptr);
    EXPECT_NEAR(c.normal[1], 1, 1e-3f);   // pointing at us
    EXPECT_GT(c.relativeVelocity[1], 4);  // the ground comes up at us
    EXPECT_NEAR(c.point[1], 0, 0.03f);
    const Contact& g = floorHook->contacts[0];
    EXPECT_EQ(g.otherBody, &body(ball));
    EXPECT_NEAR(g.relativeSpeed, c.relativeSpeed, 1e-5f);
    EXPECT_NEAR(g.normal[1], -1, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
}

TEST_F(Contacts, AChildColliderReportsToItsNodeAndToItsBodysNode) {
    ground(0);
    Node* rig = world.createRoot("Rig");
    rig->transform().setPosition(Vec3(0, 3, 0));
    rig->addComponent<RigidBody>();
    Node* foot = rig->createChild("Foot");
    foot->transform().setLocalPosition(Vec3(0, -1, 0));
    foot->addComponent<BoxCollider>()->size = Vec3(0.5f);
    auto* rigHook = rig->addComponent<StepHook>();
    auto* footHook = foot->addComponent<StepHook>();
    // The foot's underside starts at 3 - 1 - 0.25 = 1.75 m and lands after about 0.6 s. The 1.2 s
    // run here therefore covers the impact and the settling.
    steps(60);
    ASSERT_EQ(rigHook->contacts.size(), 1u);
    ASSERT_EQ(footHook->contacts.size(), 1u);
    // The rig has no collider of its own, so its record names the child's.
    EXPECT_EQ(rigHook->contacts[0].thisCollider, foot->getComponent<Collider>());
    EXPECT_EQ(foot->getComponent<Collider>()->attachedRigidBody(), rig->getComponent<RigidBody>());
    // The body rests on its child's box.
    EXPECT_NEAR(rig->transform().position().y, 1.25f, 0.01f);
}

TEST_F(Contacts, ADisabledColliderStopsCollidingAtOnce) {
    ground(0);
    Node* ball = sphere(Vec3(0, 0.5f, 0), 0.5f);
    steps(20);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
    auto* hook = ball->addComponent<StepHook>();
    // The collider goes off inside a step, ahead of that step's simulation, so this same step must
    // already be free fall.
    hook->onStep = [&] { ball->getComponent<Collider>()->setEnabled(false); };
    steps(1);
    hook->onStep = nullptr;
    steps(4);
    // Five steps of free fall cover 0.5 * 9.81 * 0.1² = 0.049 m, down to about 0.451. Losing one
    // step to a late change would leave the ball near 0.469 and fail the limit.
    EXPECT_LT(ball->transform().position().y, 0.46f);  // falling freely
    EXPECT_TRUE(hook->contacts.empty());
}

TEST_F(Contacts, RewritingASharedMaterialChangesSlidingFromTheNextStep) {
    auto ice = std::make_shared<PhysicsMaterial>(PhysicsMaterial{0, 0, 0});
    Node* floor = ground(0);
    floor->getComponent<Collider>()->material = ice;
    Node* crate = box(Vec3(0, 0.5f, 0));
    crate->getComponent<Collider>()->material = ice;
    steps(5);
    body(crate).setVelocity(Vec3(5, 0, 0));
    steps(10);
    EXPECT_NEAR(body(crate).velocity().x, 5, 0.01f);
    // Neither collider is given its material again: the new friction has to be read through the
    // shared pointer. Both surfaces hold the same value, so the expected slowdown is simply 0.5 g,
    // or 0.98 m/s over ten steps.
    ice->staticFriction = ice->dynamicFriction = 0.5f;  // the same object, as the ride step does
    steps(10);
    EXPECT_NEAR(body(crate).velocity().x, 5 - 0.5f * 9.81f * 10 * kStep, 0.05f);
}

TEST_F(Contacts, StaticFrictionHoldsOnASlopeThatDynamicFrictionSlidesDown) {
    auto rubber = std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.5f, 0.1f, 0});
    Node* slope = world.createRoot("Slope");
    slope->transform().setRotation(angleAxis(20, vec3::forward));
    slope->addComponent<BoxCollider>()->size = Vec3(40, 1, 4);
    slope->getComponent<Collider>()->material = rubber;
    // Half the slope's thickness plus half the crate is 0.5 + 0.5 = 1 along the slope's own up
    // axis. With the rotation copied as well, the crate starts flush on the surface.
    Node* crate = box(slope->transform().transformPoint(Vec3(0, 1, 0)));
    crate->transform().setRotation(slope->transform().rotation());
    crate->getComponent<Collider>()->material = rubber;
    steps(50);
    const Vec3 rest = crate->transform().position();
    steps(50);
    EXPECT_LT(glm::length(crate->transform().position() - rest), 0.005f);  // tan 20° < 0.5
    // The push points downhill and breaks the static hold. After 0.5 s at 2.43 m/s² the crate
    // should do about 1 + 1.22 = 2.22 m/s.
    body(crate).setVelocity(slope->transform().right() * -1.0f);
    steps(25);
    // Sliding, friction 0.1 cannot stop it: g (sin 20° - 0.1 cos 20°) down the slope.
    const float accel = 9.81f * (std::sin(20 * kDeg2Rad) - 0.1f * std::cos(20 * kDeg2Rad));
    EXPECT_NEAR(glm::length(body(crate).velocity()), 1 + accel * 0.5f, 0.1f);
}

TEST_F(Contacts, MovingTheCentreOfMassChangesHowABodyBalancesWithoutMovingIt) {
    // A plank across a narrow ridge tips towards whichever end its centre of mass is moved to.
    const float shifts[] = {0.4f, -0.4f};
    float z = 0;
    for (float shift : shifts) {
        Node* ridge = world.createRoot("Ridge");
        ridge->transform().setPosition(Vec3(0, 0.5f, z));
        ridge->addComponent<BoxCollider>()->size = Vec3(0.05f, 1, 1);
        // The ridge's top is at 1 m, so a 0.2 m thick plank centred at 1.1 m lies on it. The ridge
        // reaches only 0.025 m to either side, far less than the 0.4 m shift.
        Node* plank = box(Vec3(0, 1.1f, z), Vec3(2, 0.2f, 0.5f), 2);
        steps(10);
        const Vec3 before = plank->transform().position();
        body(plank).setCenterOfMass(Vec3(shift, 0, 0));
        EXPECT_EQ(plank->transform().position(), before);
        EXPECT_NEAR(body(plank).worldCenterOfMass().x, shift, 1e-4f);
        steps(25);
        const float tilt = plank->transform().right().y;  // the +x end's rise
        // The end holding the centre of mass sinks, so tilt and shift have opposite signs and one
        // comparison serves both directions. With a shift of 0.4 the tilt must pass 0.125, about 7
        // degrees.
        EXPECT_LT(tilt * shift, -0.05f) << "shift " << shift;
        z += 10;
    }
}

TEST_F(Contacts, EachSceneLoadStartsAFreshSimulationAndKeptBodiesCarryOn) {
    Node* kept = sphere(Vec3(50, 100, 0));
    world.keepAcrossLoads(kept);
    world.registerScene("Drop", [this](World&) {
        ground(0);
        sphere(Vec3(0, 2, 0), 0.5f)->setName("Ball");
        // Set off-centre above the ball, the crate comes down on it unevenly, so a small
        // difference in starting state would show in the final positions.
        box(Vec3(0.3f, 3.5f, 0.2f))->setName("Crate");
    });
    std::vector<Vec3> runs[2];
    for (auto& run : runs) {
        ASSERT_TRUE(world.loadSceneNow("Drop"));
        steps(40);
        run = {world.find("Ball")->transform().position(), world.find("Crate")->transform().position()};
    }
    // Compared exactly, without a tolerance: the second load must not inherit anything from the
    // first that affects the result.
    EXPECT_EQ(runs[0], runs[1]);
    // Two runs of 40 steps make 1.6 s of falling, or 15.7 m/s. Had a load reset the kept body,
    // only about 7.8 would remain.
    EXPECT_LT(body(kept).velocity().y, -15);  // still falling freely after two loads
}

}  // namespace
}  // namespace dl::test
