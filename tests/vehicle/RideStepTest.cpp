// The ride step's rules, one physics step at a time, on the real SMX and QUAD rigs.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/ui/widgets/Text.h"
#include "support/RideFixture.h"
#include "vehicle/bolcont.h"

namespace dl::test {
namespace {

// The label is written before the step works out the gear, so it lags by one step: after the first
// it shows 0 while currGear is already 1. The second step notices the change and starts the pause,
// during which changeGear is false and currentGear keeps its old value.
TEST(RideStep, FirstStepsShowGearZeroThenOneAndStartOneShiftPause) {
    Ride r;
    r.world.advanceFrame(0.02f);
    EXPECT_EQ(r.mc->geartxt->text, "(0)");
    EXPECT_EQ(r.mc->currGear, 1);
    EXPECT_NEAR(r.mc->engineSettings.gearRatio, 0, 0.01);
    EXPECT_EQ(r.mc->engineSettings.currentGear, 0);  // the template's own until the first pause ends

    r.world.advanceFrame(0.02f);
    EXPECT_EQ(r.mc->geartxt->text, "(1)");
    EXPECT_FALSE(r.mc->changeGear);
    EXPECT_EQ(r.mc->engineSettings.currentGear, 0);

    r.ride(0.12f);  // 0.16 s: the pause started at 0.04 has not ended
    EXPECT_FALSE(r.mc->changeGear);
    r.ride(0.06f);
    EXPECT_TRUE(r.mc->changeGear);
    EXPECT_EQ(r.mc->engineSettings.currentGear, 1);
    EXPECT_EQ(r.mc->geartxt->text, "(1)");
}

// The readout is speed times 4, and torque drops to 0 once it reaches topkmh: 30 x 4 = 120 is cut,
// 29.75 x 4 = 119 keeps the full torquereal.
TEST(RideStep, TorqueIsCutAtTheReadoutLimitNotOneUnitBelow) {
    struct Case {
        float speed;
        bool cut;
    } cases[] = {{30.0f, true}, {29.75f, false}, {0.0f, false}};  // readout 120, 119, 0; topkmh 120
    for (const Case& c : cases) {
        Ride r;
        r.setUpOnly();
        r.mc->rb->setVelocity({0, 0, c.speed});
        r.mc->physicsStep();
        EXPECT_FLOAT_EQ(r.mc->engineSettings.torque, c.cut ? 0.0f : r.mc->torquereal) << c.speed;
    }
}

// Pitch grows nose down and wraps at 360, so 320 is 40 degrees nose up. At 5 and at 319.9 the
// centre is raised by 0.5, at 320 only by 0.2, and at 4.9 not at all. Forward drive without
// steering moves it ahead by 1 - 0.5 x gearRatio, here 0.8.
TEST(RideStep, CentreOfMassFollowsPitchAndStraightThrottle) {
    struct Case {
        float pitch;
        float drive;  // raw drive
        float steer;
        Vec3 expected;
    } cases[] = {
        {4.9f, 0, 0, {0, 0, 0}},      {5.0f, 0, 0, {0, 0.5f, 0}},         {319.9f, 0, 0, {0, 0.5f, 0}},
        {320.0f, 0, 0, {0, 0.2f, 0}}, {0, 2, 0, {0, 0, 1 - 0.5f * 0.4f}}, {0, 2, 0.01f, {0, 0, 0}},
        {0, -2, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Ride r("SMX", false);
        r.setUpOnly();
        r.setPitch(c.pitch);
        r.mc->rawCustomAccelerationAxis = c.drive;
        r.mc->customSteerAxis = c.steer;
        // The step uses this ratio before it works out a new one; for a bike at rest the new one
        // would be 0 and the shift 1 instead of 0.8.
        r.mc->engineSettings.gearRatio = 0.4f;
        r.mc->physicsStep();
        const Vec3 com = r.mc->rb->centerOfMass();
        EXPECT_NEAR(com.x, c.expected.x, 1e-4) << c.pitch << " " << c.drive << " " << c.steer;
        EXPECT_NEAR(com.y, c.expected.y, 1e-4) << c.pitch << " " << c.drive << " " << c.steer;
        EXPECT_NEAR(com.z, c.expected.z, 1e-4) << c.pitch << " " << c.drive << " " << c.steer;
    }
}

// The limit is 5 degrees nose up, inclusive: 355 turns the bar against the input, 355.1 with it.
// The QUAD turns with the input at both pitches tried.
TEST(RideStep, HandlebarTurnsAgainstTheInputOnlyOnAPitchedTwoWheeler) {
    struct Case {
        const char* kind;
        float pitch;
        bool against;
    } cases[] = {{"SMX", 0, false}, {"SMX", 355.0f, true},   {"SMX", 355.1f, false},
                 {"SMX", 20, true}, {"QUAD", 355.0f, false}, {"QUAD", 20, false}};
    for (const Case& c : cases) {
        Ride r(c.kind, false);
        r.setUpOnly();
        r.setPitch(c.pitch);
        r.mc->customSteerAxis = 1;
        r.mc->physicsStep();
        const float a = r.mc->steerAngle.evaluate(0);
        const float sign = c.against ? -1.0f : 1.0f;
        // Turn and tilt change sign together, and both are applied on top of the handlebar's
        // initial rotation, not its current one.
        const Quat expected = quatFromEuler(0, sign * a, -sign * r.mc->axisAngle) * r.mc->initialHandlesRotation;
        EXPECT_LT(angleBetween(r.mc->motoGeometry.handles->transform().localRotation(), expected), 0.01f)
            << c.kind << " at pitch " << c.pitch;
    }
}

TEST(RideStep, AirborneBeyondOneAndAHalfBelowTheRayOrigin) {
    // The ground ray starts 1 above the root, which sits at the origin.
    struct Case {
        float groundTop;
        bool airborne;
    } cases[] = {{-0.5f, false}, {-0.51f, true}, {0.0f, false}};
    // The limit is a ray distance of 1.5: ground at -0.5 is 1 + 0.5 = 1.5 away and still counts as
    // contact, ground at -0.51 is 1.51 away and does not.
    for (const Case& c : cases) {
        Ride r("SMX", false);
        r.addGroundAt(c.groundTop);
        r.setUpOnly();
        // Starts at the opposite of the expected value, so the step has to write the flag.
        // stuntMode is cleared in all three cases, airborne or not, because the ray hits
        // something.
        r.mc->isAirborne = !c.airborne;
        r.mc->stuntMode = true;
        r.mc->physicsStep();
        EXPECT_EQ(r.mc->isAirborne, c.airborne) << c.groundTop;
        EXPECT_FALSE(r.mc->stuntMode);
    }
}

// With no ground the ray hits nothing, the distance stays 0 and neither flag is written, so a
// false isAirborne does not by itself mean contact.
TEST(RideStep, OverAVoidTheFlagsKeepTheirValuesAndTheWheelieButtonStillLifts) {
    Ride r("SMX", false);
    r.setUpOnly();
    r.mc->stuntMode = true;
    r.mc->yupp();
    r.mc->forward->buttonPressed = 1;
    r.ride(0.3f);
    EXPECT_FALSE(r.mc->isAirborne);  // never hit anything, so never set
    EXPECT_TRUE(r.mc->stuntMode);
    EXPECT_EQ(r.mc->hit.distance, 0);
    const float pitch = r.root().eulerAngles().x;
    EXPECT_GT(pitch, 270.0f);
    EXPECT_LT(pitch, 355.0f);
}

// Momentum of every body of the rig along world z.
float rigMomentumZ(Node& root) {
    // Forces between joined bodies cancel in this sum, so only outside forces can change it.
    float p = 0;
    for (RigidBody* b : root.getComponentsInChildren<RigidBody>()) p += b->mass() * b->velocity().z;
    return p;
}

// The brake acts when rolling forward, the reverse push at speeds within 2 either way. At 1 m/s
// both act, 2 + 0.5 = 2.5 times the curve; at 3 only the brake, at -1 only the push, at -3
// neither.
TEST(RideStep, BrakeAndReversePushActTogetherWhenRollingForwardSlowly) {
    // Weightless and dragless, so the rig's momentum changes by the controller's forces alone.
    struct Case {
        float speed;  // along the vehicle's forward axis; reversingSpeed is 2
        bool brake, reverse;
    } cases[] = {{1, true, true}, {3, true, false}, {-1, false, true}, {-3, false, false}};
    for (const Case& c : cases) {
        Ride r("SMX", false);
        r.physics().gravity = Vec3(0);
        r.setUpOnly();
        for (RigidBody* b : r.mc->node().getComponentsInChildren<RigidBody>()) {
            b->setDrag(0);
            b->setVelocity({0, 0, c.speed});
        }
        r.mc->rawCustomAccelerationAxis = -2;
        r.mc->customAccelerationAxis = -1;
        const float before = rigMomentumZ(r.mc->node());
        // The controller's forces change the momentum only in the physics step that follows, by
        // force x 0.02 s.
        r.mc->physicsStep();
        r.physics().physicsStep(r.world, 0.02f);
        const float curve = r.mc->engineSettings.accelerationCurve.evaluate(-1);
        const float force = (c.brake ? 2 * curve : 0) + (c.reverse ? 0.5f * curve : 0);
        EXPECT_NEAR(rigMomentumZ(r.mc->node()) - before, -force * 0.02f, 0.05f) << c.speed;
        EXPECT_EQ(r.mc->isReversing, c.speed < 0);
    }
}

// The sideways speed is divided by the friction sum: 1.5 + 1.0 = 2.5 keeps 1 / 2.5 = 0.4. The
// forward speed of 2 must come through unchanged, and the two numbers land in the wheel's material
// as static and dynamic friction.
TEST(RideStep, SidewaysDampingByTheFrictionSum) {
    struct Case {
        Vec2 friction;
        float kept;
    } cases[] = {{{0.6f, 0.4f}, 1.0f}, {{1.5f, 1.0f}, 0.4f}, {{2.0f, 2.0f}, 0.25f}};
    for (const Case& c : cases) {
        Ride r("SMX", false);
        r.addGroundAt(0.06f);  // 0.3 below the front wheel's centre
        r.setUpOnly();
        r.mc->wheelFrictionSettings.fFriction = c.friction;
        r.mc->fWheelRb->setVelocity({1, 0, 2});
        r.mc->physicsStep();
        const Vec3 v = r.mc->fWheelRb->velocity();
        EXPECT_NEAR(v.x, c.kept, 1e-4) << c.friction.x << "," << c.friction.y;
        EXPECT_NEAR(v.z, 2, 1e-4);
        EXPECT_FLOAT_EQ(r.mc->wheelFrictionSettings.fPhysicMaterial->staticFriction, c.friction.x);
        EXPECT_FLOAT_EQ(r.mc->wheelFrictionSettings.fPhysicMaterial->dynamicFriction, c.friction.y);
    }
}

// The share is speed / 10, held at 1 from there on, so 5 m/s leans half as far as the curve says
// and 20 no further than 10. The lean's sign is opposite to the axis.
TEST(RideStep, LeanGrowsWithSpeedToFullAtTenMetresASecond) {
    struct Case {
        float speed, share;
    } cases[] = {{0, 0}, {5, 0.5f}, {10, 1}, {20, 1}};
    for (const Case& c : cases) {
        Ride r("SMX", false);
        r.setUpOnly();
        r.mc->customLeanAxis = 1;
        r.mc->rb->setVelocity({0, 0, c.speed});
        r.mc->physicsStep();
        EXPECT_NEAR(r.mc->turnLeanAmount, -c.share * r.mc->leanCurve.evaluate(1), 1e-3) << c.speed;
        EXPECT_NEAR(normaliseReadingAngle(r.root().eulerAngles().z), normaliseReadingAngle(r.mc->turnLeanAmount), 1e-2);
    }
}

// The roll write turns the body about its own forward axis only, by the change of roll, at every
// attitude: through and past the vertical nose-down and nose-up, where the Euler reading takes its
// other branch, it must not add the half turn that the reading's flipped roll suggests.
TEST(RideStep, RollWriteKeepsPitchAndHeadingThroughAndPastVertical) {
    const float pitches[] = {-170, -120, -95, -89.9f, -85, -30, 0, 30, 85, 89.9f, 95, 120, 170};
    for (float yaw : {0.0f, 37.0f, 200.0f}) {
        for (float pitch : pitches) {
            const Quat before = quatFromEuler(pitch, yaw, 5);  // pitch followed past 90, not folded
            // The roll goes from 5 to 12, a change of 7. Multiplying the 7 degree turn on the
            // right applies it about the body's own forward axis.
            const Quat after = rolledTo(before, 12);
            EXPECT_LT(angleBetween(after, before * angleAxis(7, vec3::forward)), 0.05f) << pitch << " " << yaw;
            // Past 90 the Euler reading folds back: a pitch of 120 reads as 60 with yaw and roll
            // half a turn away. The angles can be compared one by one only inside that range.
            if (std::abs(pitch) < 90) {
                const Vec3 e = eulerAngles(before), f = eulerAngles(after);
                EXPECT_NEAR(deltaAngle(f.x, e.x), 0, 1e-2) << pitch;
                EXPECT_NEAR(deltaAngle(f.y, e.y), 0, 1e-2) << pitch;
                EXPECT_NEAR(deltaAngle(f.z, 12), 0, 1e-2) << pitch;
            }
        }
        // Straight down the roll cannot be told from the heading; the nose still stays put.
        for (float pitch : {-90.0f, 90.0f}) {
            const Quat q = quatFromEuler(pitch, yaw, 5);
            EXPECT_LT(glm::length(rolledTo(q, 12) * vec3::forward - q * vec3::forward), 1e-4f) << pitch;
        }
    }
}

TEST(RideStep, ADivePastVerticalKeepsTheBikeFacingOnward) {
    for (float pitch : {80.0f, 95.0f, 110.0f}) {
        Ride r("SMX", false);
        r.setUpOnly();
        r.root().setRotation(quatFromEuler(pitch, 0, 0));
        const Vec3 right = r.root().right(), forward = r.root().forward();
        r.mc->physicsStep();
        EXPECT_GT(glm::dot(r.root().right(), right), 0.99f) << pitch;
        EXPECT_GT(glm::dot(r.root().forward(), forward), 0.99f) << pitch;
    }
}

// Each band is 5 m/s wide and the ratio is the share of it covered: 12.5 is gear 3, (12.5 - 10) /
// 5 = 0.5. The lower edge belongs to the band, so 5.0 is already gear 2 with ratio 0, and beyond
// the last band the ratio stays at 1.
TEST(RideStep, GearBandsAndRatiosForFiveGears) {
    struct Case {
        float speed;
        int gear;
        float ratio;
    } cases[] = {{0, 1, 0}, {4.99f, 1, 0.998f}, {5.0f, 2, 0}, {12.5f, 3, 0.5f}, {20, 5, 0}, {30, 5, 1}};
    for (const Case& c : cases) {
        Ride r("SMX", false);
        r.setUpOnly();
        ASSERT_EQ(r.mc->engineSettings.numOfGears, 5);
        r.mc->changeGear = true;
        r.mc->prevGear = r.mc->currGear = c.gear;  // no shift pause in this step
        r.mc->rb->setVelocity({0, 0, c.speed});
        r.mc->physicsStep();
        EXPECT_EQ(r.mc->currGear, c.gear) << c.speed;
        EXPECT_EQ(r.mc->engineSettings.currentGear, c.gear) << c.speed;
        EXPECT_NEAR(r.mc->engineSettings.gearRatio, c.ratio, 1e-3) << c.speed;
    }
}

// 5.5 m/s lies in the second band. The step checks for a change before it finds the new gear, so
// the first step only stores 2; the second one notices it, shows it and starts the pause.
TEST(RideStep, ABandChangeStartsThePauseOneStepLater) {
    Ride r("SMX", false);
    r.setUpOnly();
    r.mc->changeGear = true;
    r.mc->prevGear = r.mc->currGear = 1;
    r.mc->rb->setVelocity({0, 0, 5.5f});
    r.mc->physicsStep();
    EXPECT_EQ(r.mc->currGear, 2);
    EXPECT_TRUE(r.mc->changeGear);
    r.mc->physicsStep();
    EXPECT_EQ(r.mc->geartxt->text, "(2)");
    EXPECT_FALSE(r.mc->changeGear);
    EXPECT_EQ(r.mc->engineSettings.currentGear, 0);
}

TEST(SetUp, LevelsATiltedVehicleKeepingItsYaw) {
    World world;
    setupGameWorld(world);
    Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, quatFromEuler(10, 40, 30));
    // Read with no frame in between, so the levelling has to happen while the vehicle is created.
    const Vec3 e = v->transform().eulerAngles();
    EXPECT_NEAR(normaliseReadingAngle(e.x), 0, 1e-3);
    EXPECT_NEAR(e.y, 40, 1e-3);
    EXPECT_NEAR(normaliseReadingAngle(e.z), 0, 1e-3);
}

TEST(SetUp, TwoWheelerHasNoSecondFrontWheelAndNewControllerDefaults) {
    Ride r("SMX", false);
    r.setUpOnly();
    EXPECT_EQ(r.mc->secondaryFWheelRb, nullptr);
    EXPECT_EQ(r.mc->secondaryFPhysicsWheelConfigJoint, nullptr);
    EXPECT_NE(r.mc->fPhysicsWheelConfigJoint, nullptr);
    EXPECT_EQ(r.mc->rb->angularDrag(), 1);
    EXPECT_EQ(r.mc->rb->maxAngularVelocity(), kInfinity);
    // Made without a template, so it shows the class's own values.
    MotoController fresh;
    EXPECT_EQ(fresh.topkmh, 120);
    EXPECT_EQ(fresh.wheelieup, -8);
    EXPECT_EQ(fresh.EngineFlow, 1);
}

TEST(RideStep, AMissingReferenceStopsThatStepLogsOnceAndTheGameGoesOn) {
    struct Case {
        const char* field;
        void (*clear)(MotoController&);
        const char* then = nullptr;  // a second gap the first one leaves, logged in its own line
    } cases[] = {
        {"geartxt", [](MotoController& m) { m.geartxt = nullptr; }},
        {"bolco", [](MotoController& m) { m.bolco = nullptr; }},
        {"forward", [](MotoController& m) { m.forward = nullptr; }},
        {"left", [](MotoController& m) { m.left = nullptr; }},
        {"wheelFrictionSettings.rPhysicMaterial",
         [](MotoController& m) { m.wheelFrictionSettings.rPhysicMaterial = nullptr; }},
        // a node without a body where the second front wheel should be
        {"motoGeometry.secondaryFPhysicsWheel's RigidBody",
         [](MotoController& m) { m.motoGeometry.secondaryFPhysicsWheel = m.motoGeometry.handles; }, "rWheelRb"},
    };
    for (const Case& c : cases) {
        Ride r;
        c.clear(*r.mc);
        log::Capture log;
        // Half a second holds many steps, and a gap met again and again must still give a single
        // line, which the exact count below checks.
        r.ride(0.5f);
        EXPECT_TRUE(log.contains(std::string("MotoController: ") + c.field + " is not set")) << log.text();
        if (c.then) {
            EXPECT_TRUE(log.contains(std::string("MotoController: ") + c.then + " is not set")) << log.text();
        }
        EXPECT_EQ(log.lines(), c.then ? 2 : 1) << log.text();
    }
}

}  // namespace
}  // namespace dl::test
