// The frame-rate cap's schedule on a made-up clock: frames start where the pacer says, the work
// and the sleep's late wake-ups are whatever each case gives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/FramePacer.h"

namespace dl {
namespace {

using Clock = FramePacer::Clock;
using us = std::chrono::microseconds;

struct Case {
    const char* what;
    int target;
    std::vector<int> workUs;  // each frame's work, repeated over the run
    int lateWakeUs;           // how late every sleep wakes
    int slowFrame;            // this frame's work is 40 ms (-1: none)
};

// Starts of 240 frames run with the pacer, in microseconds from the first.
std::vector<long> frameStarts(const Case& c) {
    FramePacer pacer;
    pacer.setTargetFrameRate(c.target);
    Clock::time_point t{};
    std::vector<long> starts;
    for (int frame = 0; frame < 240; ++frame) {
        starts.push_back(long(std::chrono::duration_cast<us>(t - Clock::time_point{}).count()));
        t += us(frame == c.slowFrame ? 40000 : c.workUs[std::size_t(frame) % c.workUs.size()]);
        const Clock::time_point due = pacer.nextFrameStart(t);
        EXPECT_GE(due, t) << c.what << ": a frame may not start before the last one ended";
        if (due > t) t = due + us(c.lateWakeUs);
    }
    return starts;
}

TEST(FramePacer, HoldsTheTargetWithoutDriftAndWithoutRushingAfterASlowFrame) {
    const Case cases[] = {
        {"light frames", 120, {2000}, 0, -1},
        {"uneven frames", 120, {1000, 6000, 3000, 8000}, 0, -1},
        {"sleeps that wake 0.3 ms late", 120, {2000}, 300, -1},
        {"a 40 ms frame in the middle", 120, {2000}, 100, 100},
        {"60 a second", 60, {4000}, 200, -1},
    };
    for (const Case& c : cases) {
        const std::vector<long> s = frameStarts(c);
        const double period = 1e6 / c.target;
        const int from = c.slowFrame < 0 ? 0 : c.slowFrame + 1;
        // Every frame after the first (or after the slow one) starts within a late wake-up of its
        // place on the grid: the wake-ups do not add up.
        for (std::size_t k = std::size_t(from) + 1; k < s.size(); ++k) {
            const long sinceStart = s[k] - s[std::size_t(from) + 1];
            const long grid = std::lround(double(k - std::size_t(from) - 1) * period);
            EXPECT_GE(sinceStart, grid - 2 - c.lateWakeUs) << c.what << " frame " << k;
            EXPECT_LE(sinceStart, grid + 2 + c.lateWakeUs) << c.what << " frame " << k;
        }
        if (c.slowFrame >= 0) {
            // After the slow frame the next starts at once, and the one after a whole period later.
            EXPECT_EQ(s[std::size_t(c.slowFrame) + 1] - s[std::size_t(c.slowFrame)], 40000) << c.what;
            const long gap = s[std::size_t(c.slowFrame) + 2] - s[std::size_t(c.slowFrame) + 1];
            EXPECT_GE(gap, long(period) - 2) << c.what;
        }
    }
}

TEST(FramePacer, NoTargetNeverWaitsAndANewTargetTakesHoldAtOnce) {
    FramePacer pacer;
    const Clock::time_point t0{};
    EXPECT_EQ(pacer.nextFrameStart(t0 + us(5)), t0 + us(5));
    pacer.setTargetFrameRate(100);
    EXPECT_EQ(pacer.nextFrameStart(t0 + us(1000)), t0 + us(1000));
    EXPECT_EQ(pacer.nextFrameStart(t0 + us(3000)), t0 + us(11000));
    EXPECT_EQ(pacer.nextFrameStart(t0 + us(12000)), t0 + us(21000));
    pacer.setTargetFrameRate(50);
    EXPECT_EQ(pacer.nextFrameStart(t0 + us(23000)), t0 + us(23000));
    EXPECT_EQ(pacer.nextFrameStart(t0 + us(25000)), t0 + us(43000));
    pacer.setTargetFrameRate(0);
    EXPECT_EQ(pacer.nextFrameStart(t0 + us(44000)), t0 + us(44000));
    pacer.setTargetFrameRate(-3);
    EXPECT_EQ(pacer.targetFrameRate(), 0);
}

}  // namespace
}  // namespace dl
