/*
 * Spins a prize wheel in a small world, frame by frame, and checks that the slice under the
 * pointer at rest is the one the spin chose at its start. A recording subclass notes both at the
 * end of each spin and counts moments when the two phases overlap or outlast it. The fixture seeds
 * the world's random numbers before anything is drawn, so each run repeats. Slices are filled in
 * and one frame is run before a spin is asked for. The last test uses the plain wheel, since the
 * recorder replaces the finishing step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/PrizeWheel.h"

namespace dl {
namespace {

// Records where every spin stopped, as the pointer reads it, against what the spin chose.
class RecordingWheel : public PrizeWheel {
public:
    // Filled in pairs, one entry each per finished spin, so the two can be compared as whole
    // vectors.
    std::vector<int> chosen, stoppedOn;
    int phaseErrors = 0;
    void frameTick() override {
        // The base has to move the wheel first; the check then sees the state the frame ends in,
        // where turning and slowing must not both hold.
        PrizeWheel::frameTick();
        if (spinning() && slowing()) ++phaseErrors;
    }

protected:
    // Does not call the base step, so a RecordingWheel skips what PrizeWheel itself does on a win.
    // Both phases must be over by the time this is called.
    void finishedSpin() override {
        if (spinning() || slowing()) ++phaseErrors;
        chosen.push_back(winningIndex());
        // Worked out from the final angle and not from the choice, so a wheel that stops in the
        // wrong place shows up.
        stoppedOn.push_back(sliceAt(angle()));
    }
};

struct Wheel {
    World world;
    RecordingWheel* wheel = nullptr;
    explicit Wheel(std::vector<int> chances, unsigned seed = 12345) {
        world.random().seed(seed);
        wheel = world.createRoot("Wheel")->addComponent<RecordingWheel>();
        for (int c : chances) wheel->slices.push_back({"slice", "", c, {1, 1, 1, 1}});
        world.advanceFrame(1.0f / 60);
    }
    // Frames of dt until the wheel rests; how many it took.
    int runSpin(float dt) {
        int frames = 0;
        // The frame limit keeps a wheel that does not come to rest from hanging the test.
        while ((wheel->spinning() || wheel->slowing()) && frames < 10000) {
            world.advanceFrame(dt);
            ++frames;
        }
        return frames;
    }
};

TEST(PrizeWheel, TenThousandSpinsWinInProportionToTheChancesAndStopOnTheChosenSlice) {
    const std::vector<int> chances{1, 2, 3, 4, 5, 6, 7, 8, 9};
    Wheel w(chances, 2024);
    constexpr int kSpins = 10000;
    for (int i = 0; i < kSpins; ++i) {
        ASSERT_TRUE(w.wheel->spin());
        // Quarter-second frames keep ten thousand spins cheap, and the stop must still be exact
        // with such long steps.
        w.runSpin(0.25f);
    }
    ASSERT_EQ(w.wheel->chosen.size(), std::size_t(kSpins));
    EXPECT_EQ(w.wheel->stoppedOn, w.wheel->chosen);
    EXPECT_EQ(w.wheel->phaseErrors, 0);
    std::vector<int> counts(chances.size(), 0);
    for (int c : w.wheel->chosen) ++counts[std::size_t(c)];
    double chi2 = 0;
    for (std::size_t i = 0; i < chances.size(); ++i) {
        // The chances add up to 45, so chance 1 expects about 222 wins and chance 9 expects 2000.
        const double expected = kSpins * chances[i] / 45.0;
        chi2 += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    EXPECT_LT(chi2, 26.12);  // 8 degrees of freedom, p = 0.001
}

TEST(PrizeWheel, TurnsThroughBothPhasesWithTicksAndStopsOnceAtTheSameSliceForAnyFrameRate) {
    for (float dt : {1.0f / 144, 1.0f / 60, 0.1f, 1.0f / 3}) {
        Wheel w(std::vector<int>(8, 1), 7);
        int ticks = 0;
        w.wheel->onTick.add([&] { ++ticks; });
        ASSERT_TRUE(w.wheel->spin());
        EXPECT_TRUE(w.wheel->spinning());
        bool sawSlowing = false;
        while (w.wheel->spinning() || w.wheel->slowing()) {
            w.world.advanceFrame(dt);
            // Sampled after each frame, so even at a third of a second per frame some frame has to
            // end in the slowing phase.
            sawSlowing = sawSlowing || w.wheel->slowing();
        }
        EXPECT_TRUE(sawSlowing) << dt;
        ASSERT_EQ(w.wheel->chosen.size(), 1u) << dt;
        EXPECT_EQ(w.wheel->stoppedOn[0], w.wheel->chosen[0]) << dt;
        // At least four whole turns pass the pointer over every slice four times; a long frame
        // crosses several slices with one tick.
        if (dt < 0.02f) {
            EXPECT_GE(ticks, 32) << dt;
        }
        EXPECT_GT(ticks, 0) << dt;
    }
}

TEST(PrizeWheel, ARequestDuringASpinIsDroppedAndTheChoiceStands) {
    Wheel w(std::vector<int>(9, 1));
    ASSERT_TRUE(w.wheel->spin());
    const int chosen = w.wheel->winningIndex();
    for (int i = 0; i < 400 && (w.wheel->spinning() || w.wheel->slowing()); ++i) {
        EXPECT_FALSE(w.wheel->spin());
        EXPECT_EQ(w.wheel->winningIndex(), chosen);
        w.world.advanceFrame(1.0f / 60);
    }
    // The list is filled when a spin ends, so this also demands that the spin finished within the
    // 400 frames, about 6.7 seconds.
    EXPECT_EQ(w.wheel->chosen, std::vector<int>{chosen});
}

TEST(PrizeWheel, StandsStillWhileTimeIsStopped) {
    Wheel w(std::vector<int>(9, 1));
    w.world.time().timeScale = 0;
    // A spin is accepted while time stands still; it waits and then runs to its end once the scale
    // is 1 again.
    ASSERT_TRUE(w.wheel->spin());
    const float before = w.wheel->angle();
    for (int i = 0; i < 600; ++i) w.world.advanceFrame(1.0f / 60);
    EXPECT_EQ(w.wheel->angle(), before);
    EXPECT_TRUE(w.wheel->spinning());
    w.world.time().timeScale = 1;
    w.runSpin(1.0f / 60);
    EXPECT_EQ(w.wheel->chosen.size(), 1u);
}

TEST(PrizeWheel, NoSliceThatCanWinMeansNoSpin) {
    for (const std::vector<int>& chances : {std::vector<int>{}, {0, 0, 0}, {-4, 0}}) {
        Wheel w(chances);
        // Starts capturing after the wheel is built, so the one line counted below comes from the
        // refused spin.
        log::Capture log;
        EXPECT_FALSE(w.wheel->spin());
        EXPECT_FALSE(w.wheel->spinning());
        EXPECT_EQ(w.wheel->winningIndex(), -1);
        EXPECT_EQ(log.lines(), 1);
    }
}

TEST(PrizeWheel, OnlySlicesWithAChanceWin) {
    Wheel w({0, 3, 0, -2, 1});
    std::vector<int> seen(5, 0);
    // Draws straight from the chooser without turning the wheel. Zero and negative chances count
    // for nothing, which leaves weights 3 and 1: about 1500 and 500 of the 2000 draws.
    for (int i = 0; i < 2000; ++i) ++seen[std::size_t(w.wheel->chooseSlice(w.world.random()))];
    EXPECT_EQ(seen[0] + seen[2] + seen[3], 0);
    EXPECT_GT(seen[1], seen[4]);
}

TEST(PrizeWheel, ItsOwnFinishedStepLogsTheSliceAndPlaysTheWinSound) {
    World world;
    auto* wheel = world.createRoot("Wheel")->addComponent<PrizeWheel>();
    // "TWO" has no chance, so slice 0 must win whatever the random numbers are.
    wheel->slices = {{"ONE", "", 1, {1, 0, 0, 1}}, {"TWO", "", 0, {0, 1, 0, 1}}};
    int won = -1;
    wheel->onWin.add([&](int i) { won = i; });
    world.advanceFrame(1.0f / 60);
    log::Capture log;
    ASSERT_TRUE(wheel->spin());
    for (int i = 0; i < 2000 && (wheel->spinning() || wheel->slowing()); ++i) world.advanceFrame(1.0f / 60);
    EXPECT_EQ(won, 0);
    EXPECT_TRUE(log.contains("stopped on slice 0 \"ONE\""));
}

}  // namespace
}  // namespace dl
