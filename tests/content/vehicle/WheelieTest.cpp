// Wheelies on the flat ground as a new player tries them: the throttle held from a standstill and
// WHEELIE pressed after 3 s. Every two-wheeler must give a rider time to catch a held wheelie, lift
// a useful amount on a tap and balance on taps; the quad must come up briskly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RideWatch.h"
#include "support/Kinds.h"
#include "support/RideFixture.h"
#include "vehicle/trickmov.h"

namespace dl::test {
namespace {

constexpr float kStep = 0.02f;

struct WheelieRide : Ride {
    Node* button = nullptr;
    float pressedAt = 0;

    explicit WheelieRide(const std::string& kind) : Ride(kind) {
        RideWatch::install(world);
        if (!mc) return;
        button = mc->node().findDescendant("uop");
        setUpOnly();
        press(mc->forward);
        ride(3);
    }
    float noseUp() const {
        const float p = mc->transform().eulerAngles().x;
        return p > 180 ? 360 - p : -p;
    }
    bool crashed() { return RideWatch::of(world)->crashes() > 0; }
    void wheelie(bool down) { (down ? ui::pointerDown : ui::pointerUp)(*button, {}); }
    void step() { world.advanceFrame(kStep); }

    // Seconds from the press to the first crash with WHEELIE held, and the highest nose-up
    // before it; `limit` when nothing crashed.
    float heldToCrash(float limit, float& highest) {
        wheelie(true);
        highest = 0;
        for (float t = kStep; t <= limit; t += kStep) {
            step();
            highest = std::max(highest, noseUp());
            if (crashed()) return t;
        }
        return limit;
    }
    // The highest nose-up after WHEELIE is held for `seconds` and let go.
    float tapLift(float seconds) {
        wheelie(true);
        float highest = 0;
        for (float t = kStep; t <= seconds + 1.5f; t += kStep) {
            if (t > seconds + kStep / 2) wheelie(false);
            step();
            if (crashed()) return 90;
            highest = std::max(highest, noseUp());
        }
        return highest;
    }
    // A rider who watches the pitch alone: WHEELIE down while the nose, a fifth of a second on at
    // its present rate, would sit below 25 degrees, up otherwise. Seconds the nose stays in the
    // trick window once it has opened (within 2 s), up to `limit`.
    float balanced(float limit) {
        float last = noseUp(), inWindow = 0;
        bool entered = false;
        for (float t = 0; t < 2 + limit && inWindow < limit; t += kStep) {
            const float up = noseUp();
            wheelie(up + (up - last) / kStep * 0.2f < 25);
            last = up;
            step();
            const bool open = trickmov::windowOpen(mc->transform().eulerAngles().x);
            entered = entered || open;
            if (!entered && t > 2) break;
            if (entered) {
                if (!open || crashed()) break;
                inWindow += kStep;
            }
        }
        return inWindow;
    }
};

class TwoWheelerWheelie : public ::testing::TestWithParam<std::string> {};

TEST_P(TwoWheelerWheelie, HoldsTapsAndBalances) {
    float held, highest, tap, balance;
    {
        WheelieRide r(GetParam());
        ASSERT_NE(r.mc, nullptr);
        ASSERT_NE(r.button, nullptr);
        ASSERT_FALSE(r.crashed()) << "three seconds of throttle crash";
        held = r.heldToCrash(6, highest);
    }
    {
        WheelieRide r(GetParam());
        tap = r.tapLift(0.3f);
    }
    {
        WheelieRide r(GetParam());
        balance = r.balanced(6);
    }
    std::printf("| %s | %.2f s (nose %.0f deg) | %.1f deg | %.1f s |\n", GetParam().c_str(), held, highest, tap,
                balance);
    EXPECT_GE(held, 1.5f) << "a held wheelie loops before a rider can let go";
    EXPECT_LT(held, 6) << "held down, the wheelie never loops";
    EXPECT_GT(highest, 80) << "the first crash held is not the loop";
    EXPECT_GE(tap, 8) << "a 0.3 s tap hardly lifts the nose";
    EXPECT_LE(tap, 20) << "a 0.3 s tap throws the nose up";
    EXPECT_GE(balance, 5) << "tapping on the pitch cannot hold the wheelie";
}

// The soft rear suspension that lets the nose come up on a tap still carries the bike within 5 degrees
// of level standing and under throttle: pitched further, a two-wheeler's handlebar turns the other
// way and its centre of mass rises.
TEST_P(TwoWheelerWheelie, StandsAndRidesWithinFiveDegreesOfLevel) {
    Ride r(GetParam());
    ASSERT_NE(r.mc, nullptr);
    r.setUpOnly();
    auto pitch = [&] { return std::abs(deltaAngle(0, r.root().eulerAngles().x)); };
    float standing = 0, riding = 0;
    for (float t = 0; t < 3; t += kStep)
        (r.world.advanceFrame(kStep), standing = std::max(standing, t > 1 ? pitch() : 0));
    r.press(r.mc->forward);
    for (float t = 0; t < 6; t += kStep) (r.world.advanceFrame(kStep), riding = std::max(riding, t > 1 ? pitch() : 0));
    EXPECT_LT(standing, 5);
    EXPECT_LT(riding, 5);
}

INSTANTIATE_TEST_SUITE_P(EveryTwoWheeler, TwoWheelerWheelie, ::testing::ValuesIn(twoWheeledKinds()), kindTestName);

TEST(QuadWheelie, NosePassesFifteenDegreesWithinPointEightSeconds) {
    WheelieRide r("QUAD");
    ASSERT_NE(r.mc, nullptr);
    r.wheelie(true);
    float t = 0;
    while (r.noseUp() <= 15 && t < 3 && !r.crashed()) (r.step(), t += kStep);
    std::printf("| QUAD | 15 deg after %.2f s |\n", t);
    EXPECT_LE(t, 0.8f);
    EXPECT_FALSE(r.crashed());
}

}  // namespace
}  // namespace dl::test
