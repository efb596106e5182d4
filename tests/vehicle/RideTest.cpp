// Rides through the real physics on the flat ground.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/widgets/Text.h"
#include "support/RideFixture.h"

namespace dl::test {
namespace {

// The run covers 400 × 0.02 = 8 s. The gear may stay or rise by one per frame but may not skip or
// fall back, so flickering at a band edge would fail here too.
TEST(Ride, ThrottleFromRestClimbsTheGearsInOrder) {
    struct Case {
        const char* kind;
        int reaches;  // band gear within 8 s
    } cases[] = {{"SMX", 5}, {"QUAD", 4}, {"KART", 4}};
    for (const Case& c : cases) {
        Ride r(c.kind);
        r.press(r.mc->forward);
        int last = 0;
        for (int i = 0; i < 400; ++i) {
            r.world.advanceFrame(0.02f);
            const std::string& label = r.mc->geartxt->text;
            // The label looks like "(3)": substr drops the opening bracket and stoi stops at the
            // closing one.
            const int gear = std::stoi(label.substr(1));
            EXPECT_TRUE(gear == last || gear == last + 1) << c.kind << " went from " << last << " to " << label;
            last = gear;
        }
        EXPECT_GE(last, c.reaches) << c.kind;
        EXPECT_GT(r.root().position().z, 40) << c.kind;
        EXPECT_LT(std::abs(r.root().position().x), 1) << c.kind << " drifts sideways";
    }
}

TEST(Ride, TheBrakeStopsTheBike) {
    Ride r;
    r.press(r.mc->forward);
    r.ride(3);
    // The braking distance says nothing unless the bike is really moving, so the test ends here if
    // it isn't.
    ASSERT_GT(r.speed(), 9);
    r.release(r.mc->forward);
    r.press(r.mc->backward);
    const float from = r.root().position().z;
    // Held on, the brake then backs the bike off; stopped is the slowest moment.
    float slowest = r.speed(), stoppedAt = from;
    for (int i = 0; i < 150; ++i) {
        r.world.advanceFrame(0.02f);
        // The strict comparison keeps the first position at which the lowest speed was reached, so
        // a later stretch of backing off can't replace it with an equal value.
        if (r.speed() < slowest) slowest = r.speed(), stoppedAt = r.root().position().z;
    }
    EXPECT_LT(slowest, 0.5f);
    EXPECT_LT(stoppedAt - from, 25);
}

// Turning right raises the yaw and makes the lean and roll negative, and turning left does the
// opposite. One sign per case therefore covers the three checks.
TEST(Ride, AHeldTurnAtSpeedLeansAndCurves) {
    struct Case {
        MobileButtonHandler* MotoController::*button;
        float sign;  // of the yaw change
    } cases[] = {{&MotoController::right, 1}, {&MotoController::left, -1}};
    for (const Case& c : cases) {
        Ride r;
        r.press(r.mc->forward);
        r.ride(2.5f);
        const float yaw0 = r.root().eulerAngles().y;
        r.press(r.mc->*c.button);
        r.ride(1);
        // Most of the full lean: the turn bleeds some speed below the 10 m/s of full lean.
        EXPECT_GT(-c.sign * r.mc->turnLeanAmount, 0.7f * r.mc->leanCurve.evaluate(1));
        // deltaAngle takes the short way round, so a left turn from 0 to 320 counts as -40 and not
        // as 320.
        EXPECT_GT(c.sign * deltaAngle(yaw0, r.root().eulerAngles().y), 30);
        const float roll = normaliseReadingAngle(r.root().eulerAngles().z);
        EXPECT_GT(-c.sign * (roll > 180 ? roll - 360 : roll), 10) << "leans into the turn";
    }
}

TEST(Ride, TheWheelieButtonWithThrottleLiftsTheNose) {
    Ride r;
    r.press(r.mc->forward);
    r.ride(2);
    Node& uop = *r.mc->node().findDescendant("uop");
    ui::pointerDown(uop);
    float highest = 0;  // degrees nose up
    for (int i = 0; i < 30; ++i) {
        r.world.advanceFrame(0.02f);
        const float p = r.root().eulerAngles().x;
        if (p > 270) highest = std::max(highest, 360 - p);
    }
    ui::pointerUp(uop);
    EXPECT_GT(highest, 8);  // what a tap gives; the tuning lets a held button take its time
    EXPECT_TRUE(r.mc->wheelieInput || highest < 80);
    r.ride(2);
    EXPECT_LT(std::abs(deltaAngle(0, r.root().eulerAngles().x)), 5) << "back on both wheels";
}

}  // namespace
}  // namespace dl::test
