// How each kind rides on the flat ground, through the real physics: the figures of the README's
// handling table, one test per kind so CTest spreads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "RideWatch.h"
#include "support/RideFixture.h"
#include "support/WheelieRider.h"
#include "vehicle/trickmov.h"

namespace dl::test {
namespace {

// Simulated seconds per advance, the same for each ride here, so 25 s of throttle is about 1250
// frames. Measured times come out in whole steps, which means the bands in the table can't be
// tighter than 0.02 s.
constexpr float kStep = 0.02f;
constexpr float k50kmh = 50 / 3.6f;

// Each two-element array is a band, lowest then highest accepted value, with both ends allowed.
// The low end of topSpeed also sets how fast the steer-blip ride goes.
struct Handling {
    const char* kind;
    float topSpeed[2];       // m/s, after 25 s of throttle
    float zeroTo50[2];       // s
    float brakeFrom;         // m/s the brake test starts from
    float brakeDistance[2];  // m
    float turnRadius[2];     // m, full steer at 10 m/s
    bool wheelie;            // tapping WHEELIE holds the trick window for 3 s
};

void PrintTo(const Handling& h, std::ostream* os) { *os << h.kind; }

// One ride that counts its crashes. When the kind yields no controller, mc stays null and the
// set-up is skipped, so the test's own assertion can report it.
struct HandlingRide : Ride {
    explicit HandlingRide(const char* kind) : Ride(kind) {
        RideWatch::install(world);
        if (mc) setUpOnly();
    }
    bool crashed() { return RideWatch::of(world)->crashes() > 0; }
    // Throttle in bursts, as a rider holds a speed.
    void holdSpeed(float target) {
        // Presses or releases only when the button has to change state, so the speed saws around
        // the target and the button gets no repeated presses.
        if (speed() < target && !mc->forward->buttonPressed) press(mc->forward);
        if (speed() >= target && mc->forward->buttonPressed) release(mc->forward);
    }
    // Seconds the pitch stays in the trick window, throttle held, from when it first opens
    // (within 2 s of the first blip).
    float tappedWheelie() {
        // Expects the throttle to be down already, as reach() leaves it. Gives 0 when the window
        // never opens and at least 3 when the wheelie lasts.
        WheelieRider rider(*mc);
        bool entered = false;
        float inWindow = 0;
        for (float t = 0; t < 8 && inWindow < 3; t += kStep) {
            rider.blip(kStep);
            world.advanceFrame(kStep);
            const bool open = trickmov::windowOpen(mc->transform().eulerAngles().x);
            if (open) entered = true;
            if (!entered && t > 2) break;  // the nose never came up
            if (entered) {
                // The first step outside the window, or a crash, ends the count. The result is
                // therefore one unbroken stretch, not the sum of several short ones.
                if (!open || crashed()) break;
                inWindow += kStep;
            }
        }
        return inWindow;
    }
    // Leaves the throttle pressed whether it succeeds or not, and callers build on that: the brake
    // ride has to release it, while the wheelie keeps it. The speed is checked before each step,
    // so a ride already at the target doesn't move.
    bool reach(float target, float within) {
        press(mc->forward);
        for (float t = 0; t < within; t += kStep) {
            if (speed() >= target) return true;
            world.advanceFrame(kStep);
        }
        return false;
    }
};

class HandlingTest : public ::testing::TestWithParam<Handling> {};

// Takes each figure from a fresh ride, so no speed, lean or crash carries over: one each for top
// speed, braking, steer blip and turning, and two for the wheelie. Figures that start at -1 fail
// their lower bound if they are never measured.
TEST_P(HandlingTest, RidesAsItsTableSays) {
    const Handling& h = GetParam();
    float top = 0, to50 = -1;
    {
        HandlingRide r(h.kind);
        ASSERT_NE(r.mc, nullptr);
        r.press(r.mc->forward);
        for (float t = 0; t < 25; t += kStep) {
            r.world.advanceFrame(kStep);
            // Latches the first step at 50 km/h or more. The step has already been run, so its end
            // is t + kStep; a kind that never gets there keeps -1.
            if (to50 < 0 && r.speed() >= k50kmh) to50 = t + kStep;
            top = std::max(top, r.speed());
        }
        EXPECT_FALSE(r.crashed());
    }
    float brake = -1, hardest = 0;
    {
        // Off the throttle until the drive axis has settled, then the brake held to a stop.
        HandlingRide r(h.kind);
        ASSERT_TRUE(r.reach(h.brakeFrom, 30));
        r.release(r.mc->forward);
        while (r.mc->customAccelerationAxis > 0) r.world.advanceFrame(kStep);
        r.press(r.mc->backward);
        // Taken only once the drive axis has settled, so the metres coasted before the brake bites
        // on its own don't count.
        const Vec3 from = r.root().position();
        for (float t = 0; t < 15 && r.speed() > 0.3f; t += kStep) {
            const float v = r.speed();
            r.world.advanceFrame(kStep);
            hardest = std::max(hardest, (v - r.speed()) / kStep / 9.81f);
        }
        brake = glm::length(r.root().position() - from);
        EXPECT_FALSE(r.crashed());
    }
    float tap = -1;
    {
        // A short blip of steer at speed turns the bike a little, not round.
        HandlingRide r(h.kind);
        // Stays within reach of slow kinds: SMX gets min(17, 22.88) = 17 m/s, KART min(17, 11.36)
        // = 11.36 m/s.
        const float v = std::min(17.0f, h.topSpeed[0] * 0.8f);
        ASSERT_TRUE(r.reach(v, 30));
        for (float t = 0; t < 0.5f; t += kStep) (r.holdSpeed(v), r.world.advanceFrame(kStep));
        const float yaw0 = r.root().eulerAngles().y;
        r.press(r.mc->right);
        for (float t = 0; t < 0.12f; t += kStep) (r.holdSpeed(v), r.world.advanceFrame(kStep));
        r.release(r.mc->right);
        // The bike goes on turning after the button is up, so the heading is read once this swing
        // has had time to finish. deltaAngle keeps a pass through 0/360 from reading as almost a
        // full turn.
        for (float t = 0; t < 1.5f; t += kStep) (r.holdSpeed(v), r.world.advanceFrame(kStep));
        tap = std::abs(deltaAngle(yaw0, r.root().eulerAngles().y));
        EXPECT_FALSE(r.crashed());
    }
    float radius = -1;
    {
        HandlingRide r(h.kind);
        ASSERT_TRUE(r.reach(10, 15));
        r.press(r.mc->right);
        float yaw = 0, dist = 0;
        for (float t = 0; t < 3; t += kStep) {
            r.holdSpeed(10);
            const float y0 = r.root().eulerAngles().y;
            const Vec3 p0 = r.root().position();
            r.world.advanceFrame(kStep);
            if (t < 1.5f) continue;  // the steer and lean settle
            // Summed step by step, because a single difference between first and last heading
            // would wrap once the bike had turned past 180 degrees.
            yaw += std::abs(deltaAngle(y0, r.root().eulerAngles().y)) * kDeg2Rad;
            dist += glm::length(r.root().position() - p0);
        }
        // Arc length over angle: 15 m ridden while turning 1.5 rad is a 10 m radius. A bike that
        // rides straight on divides by zero and fails the upper bound.
        radius = dist / yaw;
        EXPECT_FALSE(r.crashed());
    }
    // From a slow and a brisk roll.
    float held = 3;
    // The worse of the two rolls counts, so a kind must hold the full 3 s from both speeds to pass
    // as a wheelie bike.
    for (float from : {6.0f, 10.0f}) {
        HandlingRide r(h.kind);
        ASSERT_TRUE(r.reach(from, 10));
        held = std::min(held, r.tappedWheelie());
    }
    // Printed ahead of the band checks, so a failing kind still shows its whole row. The g figures
    // are derived: stopping from 20 m/s in 25 m is 400 / 50 = 8 m/s², or 0.82 g, and a 10 m radius
    // at 10 m/s is 10 m/s², or 1.02 g.
    std::printf(
        "| %s | %.0f km/h (%.1f m/s) | %.1f s | %.1f m from %.0f m/s (%.2f g) | %.1f m (%.2f g) | %s (%.1f s) | %.1f deg |\n",
        h.kind, top * 3.6f, top, to50, brake, h.brakeFrom, h.brakeFrom * h.brakeFrom / (2 * brake) / 9.81f, radius,
        100 / radius / 9.81f, held >= 3 ? "yes" : "no", held, tap);
    EXPECT_GE(top, h.topSpeed[0]);
    EXPECT_LE(top, h.topSpeed[1]);
    EXPECT_GE(to50, h.zeroTo50[0]);
    EXPECT_LE(to50, h.zeroTo50[1]);
    EXPECT_GE(brake, h.brakeDistance[0]);
    EXPECT_LE(brake, h.brakeDistance[1]);
    EXPECT_GE(radius, h.turnRadius[0]);
    EXPECT_LE(radius, h.turnRadius[1]);
    // Works both ways: a kind marked false fails if it does hold the wheelie.
    EXPECT_EQ(held >= 3, h.wheelie);
    EXPECT_LT(tap, 8) << "a blip of steer swings the heading";
}

// brakeFrom has to lie below what the kind can reach in 30 s, which is why KART, with a top speed
// near 15 m/s, brakes from 10.
const Handling kTable[] = {
    {"SMX", {28.6, 31.6}, {2.4, 3.6}, 20, {19.8, 26.8}, {8.6, 13.0}, true},
    {"TRAIL", {26.6, 29.4}, {2.9, 4.3}, 20, {21.6, 29.2}, {9.2, 13.8}, true},
    {"STUNT", {38.1, 42.1}, {1.9, 2.9}, 20, {18.2, 24.6}, {7.9, 11.9}, true},
    {"SCOOTER", {20.2, 22.4}, {4.6, 6.8}, 15, {13.9, 18.9}, {9.1, 13.7}, true},
    {"QUAD", {21.4, 23.6}, {4.0, 6.0}, 20, {18.4, 24.8}, {8.0, 12.0}, true},
    {"PIT BIKE", {21.4, 23.6}, {3.4, 5.2}, 15, {12.6, 17.0}, {9.4, 14.0}, true},
    {"SPORT", {45.9, 50.7}, {2.0, 3.0}, 20, {18.2, 24.6}, {8.1, 12.1}, true},
    {"BRAZIL", {27.4, 30.2}, {3.9, 5.9}, 15, {13.4, 18.2}, {8.6, 13.0}, true},
    {"DAX", {19.0, 21.0}, {4.2, 6.2}, 15, {13.3, 17.9}, {10.1, 15.1}, true},
    {"E-BIKE", {20.2, 22.4}, {2.3, 3.5}, 20, {21.8, 29.6}, {8.6, 13.0}, true},
    {"SM", {33.3, 36.9}, {2.2, 3.4}, 20, {18.3, 24.7}, {8.1, 12.1}, true},
    {"MXE-01", {26.6, 29.4}, {3.0, 4.4}, 20, {20.0, 27.0}, {9.4, 14.0}, true},
    {"MXE-02", {28.6, 31.6}, {2.4, 3.6}, 20, {19.9, 26.9}, {8.9, 13.3}, true},
    {"MXE-03", {28.0, 31.0}, {2.6, 3.8}, 20, {19.8, 26.8}, {8.6, 13.0}, true},
    {"MXE-04", {29.5, 32.7}, {2.3, 3.5}, 20, {19.8, 26.8}, {8.6, 12.8}, true},
    {"MXE-05", {30.5, 33.7}, {2.1, 3.1}, 20, {19.7, 26.7}, {8.3, 12.5}, true},
    {"MXE-06", {29.1, 32.1}, {2.2, 3.4}, 20, {19.8, 26.8}, {8.5, 12.7}, true},
    {"KART", {14.2, 15.8}, {6.7, 10.1}, 10, {4.8, 6.6}, {7.6, 11.4}, false},
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// "PIT BIKE" becomes PIT_BIKE and "MXE-01" becomes MXE_01.
INSTANTIATE_TEST_SUITE_P(EveryKind, HandlingTest, ::testing::ValuesIn(kTable), [](const auto& info) {
    std::string n = info.param.kind;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
}  // namespace dl::test
