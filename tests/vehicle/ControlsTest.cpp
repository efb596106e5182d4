// Touch controls, the joystick filter, the steering mode, the speedometer and the kart motor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "support/RideFixture.h"
#include "vehicle/Velocimetro.h"
#include "vehicle/bolcont.h"
#include "vehicle/kartpower.h"
#include "vehicle/logicajoy.h"

namespace dl::test {
namespace {

// Each frame is 0.05 s. A held button moves the smoothed axis by 0.1 a frame, so it reaches 1 in
// 0.5 s; after release it falls by 0.05 a frame and takes a full second to reach 0. The raw axis
// has no ramp: 2 while forward is held, 0 after.
TEST(Controls, DriveAxisRisesAndFallsOnItsTimingsEvenWithTimeStopped) {
    Ride r;
    r.world.time().timeScale = 0;  // frame ticks and the UI go on; no physics step
    const float dt = 0.05f;
    r.world.advanceFrame(dt);
    r.press(r.mc->forward);
    r.world.advanceFrame(dt);
    EXPECT_FLOAT_EQ(r.mc->rawCustomAccelerationAxis, 2);
    EXPECT_NEAR(r.mc->customAccelerationAxis, 0.1f, 1e-5);
    for (int i = 0; i < 4; ++i) r.world.advanceFrame(dt);
    EXPECT_NEAR(r.mc->customAccelerationAxis, 0.5f, 1e-5);
    for (int i = 0; i < 5; ++i) r.world.advanceFrame(dt);
    EXPECT_NEAR(r.mc->customAccelerationAxis, 1.0f, 1e-5);
    r.release(r.mc->forward);
    for (int i = 0; i < 10; ++i) r.world.advanceFrame(dt);
    EXPECT_NEAR(r.mc->customAccelerationAxis, 0.5f, 1e-5);
    for (int i = 0; i < 10; ++i) r.world.advanceFrame(dt);
    EXPECT_FLOAT_EQ(r.mc->customAccelerationAxis, 0);
    EXPECT_FLOAT_EQ(r.mc->rawCustomAccelerationAxis, 0);
    // With the time scale at 0 there is no physics step, so even full throttle must not have moved
    // the bike.
    EXPECT_EQ(r.root().position(), vec3::zero);
}

// Forward counts 2 and backward -2 on the raw axis, so holding both gives 0. Letting go of forward
// must bring out backward's -2, which was held all along.
TEST(Controls, OpposingButtonsCancel) {
    Ride r;
    r.ride(0.1f);  // one physics step copies the button mode into ctrl
    r.press(r.mc->forward);
    r.press(r.mc->backward);
    r.press(r.mc->left);
    r.press(r.mc->right);
    r.ride(0.2f);
    EXPECT_EQ(r.mc->rawCustomAccelerationAxis, 0);
    EXPECT_EQ(r.mc->customAccelerationAxis, 0);
    EXPECT_EQ(r.mc->customSteerAxis, 0);
    r.release(r.mc->forward);
    r.ride(0.04f);
    EXPECT_EQ(r.mc->rawCustomAccelerationAxis, -2);  // the brake's sign
}

TEST(Controls, MoveButtonsSetAndClearTheirFlags) {
    Ride r;
    Node& controls = *r.mc->node().findChild("Controls");
    struct Case {
        const char* button;
        bool MotoController::*flag;
    } cases[] = {{"go", &MotoController::go}, {"st", &MotoController::st}, {"uop", &MotoController::uop}};
    for (const Case& c : cases) {
        Node* b = controls.findChild(c.button);
        ASSERT_NE(b, nullptr) << c.button;
        ui::pointerDown(*b);
        EXPECT_TRUE(r.mc->*c.flag) << c.button;
        ui::pointerUp(*b);
        EXPECT_FALSE(r.mc->*c.flag) << c.button;
    }
}

// Pushed, the filter closes a tenth of the gap in each physics step: from 0 towards 1 it gives
// 0.1. With the stick centred it loses only 5 percent of its value a step, 1 to 0.95.
TEST(Controls, JoystickFilterFollowsAtTenAndLetsGoAtFivePercent) {
    World world;
    Node* n = world.createRoot("Joystick");
    auto* joy = n->addComponent<Joystick>();
    auto* filter = n->addComponent<logicajoy>();
    filter->joystickbase = joy;
    joy->setValue({1, 0});
    filter->physicsStep();
    EXPECT_NEAR(filter->valorg, 0.1f, 1e-6);
    filter->valorg = 1;
    joy->setValue({0, 0});
    filter->physicsStep();
    EXPECT_NEAR(filter->valorg, 0.95f, 1e-6);
    // Nine steps on top of the one above make ten, and 0.95^10 = 0.5987.
    for (int i = 0; i < 9; ++i) filter->physicsStep();
    EXPECT_NEAR(filter->valorg, 0.5987f, 1e-4);
    EXPECT_NE(filter->buttonPressed, filter->valorg);  // copied in the frame tick only
    filter->frameTick();
    EXPECT_EQ(filter->buttonPressed, filter->valorg);
}

// An absent key acts as 0, the buttons, while both 1 and 2 select the joystick.
TEST(Controls, StoredSteeringModeChoosesButtonsOrJoystick) {
    struct Case {
        int numctrl;  // -1: absent
        bool buttons;
    } cases[] = {{-1, true}, {0, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        World world;
        setupGameWorld(world);
        // Written before the vehicle is created, because btc is expected to match the stored mode
        // as soon as instantiate returns.
        if (c.numctrl >= 0) profile::keys::numctrl.set(world.profile(), c.numctrl);
        Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
        auto* mc = v->getComponent<MotoController>();
        EXPECT_EQ(mc->bolco->btc, c.buttons) << c.numctrl;
        world.advanceFrame(0.02f);
        EXPECT_EQ(mc->left->node().activeSelf(), c.buttons);
        EXPECT_EQ(mc->joi->node().activeSelf(), !c.buttons);
    }
}

TEST(Controls, JoystickModeSteersWithTheFilterOutput) {
    World world;
    setupGameWorld(world);
    world.addRoot(buildFlatGround(world));
    profile::keys::numctrl.set(world.profile(), 1);
    Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
    auto* mc = v->getComponent<MotoController>();
    mc->joi->joystickbase->setValue({1, 0});
    // Ten frames give ten filter steps, each leaving 0.9 of the remaining gap, so the output is 1
    // - 0.9^10, about 0.651. The frame tick has to copy it after the same frame's physics step, or
    // it would lag at 1 - 0.9^9, about 0.613.
    for (int i = 0; i < 10; ++i) world.advanceFrame(0.02f);
    EXPECT_FALSE(mc->ctrl);
    EXPECT_NEAR(mc->joi->buttonPressed, 1 - std::pow(0.9f, 10.0f), 1e-4);
}

// Each case gets the bike up to speed, spoils one input twice and rides on. A NaN kept in a
// smoothed axis or a pose would carry over into later steps, so the end state shows whether it was
// stopped on the way.
TEST(Controls, ABadInputValueDoesNotSpoilTheRide) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        bool joystick;
        std::function<void(MotoController&)> spoil;
    } cases[] = {
        {"a NaN joystick reading", true,
         [&](MotoController& mc) {
             mc.joi->joystickbase->setValue({nan, 0});
         }},
        {"a huge joystick reading", true,
         [&](MotoController& mc) {
             // Finite, so a check for NaN and infinity alone would let it through; it takes a
             // limit on the range.
             mc.joi->joystickbase->setValue({1e30f, 0});
         }},
        {"a NaN filter value", true, [&](MotoController& mc) { mc.joi->buttonPressed = nan; }},
        {"a NaN throttle", false, [&](MotoController& mc) { mc.forward->buttonPressed = nan; }},
        {"an infinite steering button", false, [&](MotoController& mc) { mc.right->buttonPressed = inf; }},
        {"a NaN smoothed axis", false, [&](MotoController& mc) { mc.customSteerAxis = nan; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        setupGameWorld(world);
        world.addRoot(buildFlatGround(world));
        // The joystick cases need mode 1, or the buttons would steer instead and the case would
        // prove nothing.
        profile::keys::numctrl.set(world.profile(), c.joystick ? 1 : 0);
        auto* mc =
            world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat())->getComponent<MotoController>();
        ui::pointerDown(mc->forward->node());
        for (int i = 0; i < 60; ++i) world.advanceFrame(0.02f);
        c.spoil(*mc);
        for (int i = 0; i < 3; ++i) world.advanceFrame(0.02f);
        c.spoil(*mc);  // and once more, as a sensor stuck on a bad value would
        for (int i = 0; i < 120; ++i) world.advanceFrame(0.02f);
        for (float v : {mc->customSteerAxis, mc->customLeanAxis, mc->customAccelerationAxis,
                        mc->rawCustomAccelerationAxis, mc->joi->valorg, mc->turnLeanAmount})
            EXPECT_TRUE(std::isfinite(v)) << v;
        // One length covers three coordinates: a NaN or infinity in any of them makes it
        // non-finite.
        EXPECT_TRUE(std::isfinite(glm::length(mc->transform().position())));
        // A NaN speed fails this too, since no comparison with NaN is true.
        EXPECT_GT(glm::length(mc->rb->velocity()), 1.0f) << "still riding";
    }
}

TEST(KartMotor, LevelsSetTorqueLimitAndWheelieFactor) {
    struct Case {
        int level;
        int wheelieup;
        float torquereal, topkmh;
    } cases[] = {{0, -1, 0.6f, 60}, {1, -1, 0.9f, 90}, {2, -2, 1.2f, 120}, {3, -1, 0.6f, 60}};  // 3: the template's
    for (const Case& c : cases) {
        World world;
        setupGameWorld(world);
        // The level has to be in the profile before the kart is created, as the values are checked
        // with no frame in between.
        profile::keys::kartmotor.set(world.profile(), c.level);
        Node* v = world.instantiate(vehicleTemplate("KART"), vec3::zero, identityQuat());
        ASSERT_NE(v->getComponent<kartpower>(), nullptr);
        auto* mc = v->getComponent<MotoController>();
        EXPECT_EQ(mc->wheelieup, c.wheelieup) << c.level;
        EXPECT_FLOAT_EQ(mc->torquereal, c.torquereal) << c.level;
        EXPECT_FLOAT_EQ(mc->topkmh, c.topkmh) << c.level;
    }
    MotoController bare;
    kartpower k;
    k.mtc = &bare;
    World world;
    profile::keys::kartmotor.set(world.profile(), 3);
    Node* n = world.createRoot("Kart");
    n->addComponent<kartpower>()->mtc = &bare;
    EXPECT_EQ(bare.topkmh, 120);  // an unknown level leaves the controller's defaults
    EXPECT_EQ(bare.wheelieup, -8);
}

// The readout is speed times 4 with the fraction dropped: 12.7 x 4 = 50.8 shows 50, and 20 x 4
// shows 80. The refresh goes by real time, so it carries on with the time scale at 0.
TEST(Speedometer, TruncatesAndRefreshesOnceASecondOfRealTime) {
    Ride r;
    r.world.time().timeScale = 0;
    auto* v = r.mc->node().getComponentInChildren<Velocimetro>();
    ASSERT_NE(v, nullptr);
    v->Personaje->setVelocity({0, 0, 12.7f});
    // The first frame already refreshes, at 0.25 s, so the next refresh comes only after 1.25 s.
    // Steps of 0.25 add up without rounding, which makes the check at exactly one second
    // dependable.
    r.world.advanceFrame(0.25f);
    EXPECT_EQ(v->Speedvelociti->text, "50");
    v->Personaje->setVelocity({0, 0, 20});
    for (int i = 0; i < 3; ++i) r.world.advanceFrame(0.25f);
    EXPECT_EQ(v->Speedvelociti->text, "50");
    r.world.advanceFrame(0.25f);  // exactly one second later: not yet
    EXPECT_EQ(v->Speedvelociti->text, "50");
    r.world.advanceFrame(0.25f);
    EXPECT_EQ(v->Speedvelociti->text, "80");
}

// The readout has to survive speeds that do not fit an int: NaN becomes 0, 1e30 stops at the
// largest 32-bit int, and backward travel shows its magnitude, 12.7 x 4 = 50.
TEST(Speedometer, AndGearLabelShowAWholeNumberForAnySpeed) {
    const struct {
        float speed;
        const char* shown;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), "0"}, {1e30f, "2147483647"}, {-12.7f, "50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Ride r;
        r.world.time().timeScale = 0;
        auto* v = r.mc->node().getComponentInChildren<Velocimetro>();
        v->Personaje->setVelocity({0, 0, c.speed});
        r.world.advanceFrame(0.25f);
        EXPECT_EQ(v->Speedvelociti->text, c.shown);
        // Called directly, as the stopped clock lets advanceFrame run no physics step.
        r.mc->physicsStep();
        r.mc->physicsStep();  // the label shows the band the step before found
        EXPECT_GE(r.mc->currGear, 0);
        EXPECT_LE(r.mc->currGear, r.mc->engineSettings.numOfGears);
        EXPECT_EQ(r.mc->geartxt->text, std::string("(").append(std::to_string(r.mc->currGear)).append(")"));
    }
}

}  // namespace
}  // namespace dl::test
