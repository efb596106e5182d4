/*
 * Checks the engine synthesiser by measuring what the mixer renders on a null audio device. A test
 * writes speed, throttle and stroke into the synth, renders blocks of a sixtieth of a second, and
 * measures the joined left channel for pitch, level, brightness, peaks or sample steps. World,
 * mixer and synth last for one test, so cases inside a test inherit the sound state of the case
 * before unless the synth is replaced. The order in which states are rendered is therefore part of
 * several tests.
 */
#include "platform/audio/EngineSynth.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestUtil.h"

namespace dl {
namespace {

constexpr int kRate = AudioMixer::sampleRate;
constexpr int kFrame = kRate / 60;

// An engine synthesiser in a World, fed the way the game feeds it: new fields every frame.
struct SynthTest : ::testing::Test {
    World world;
    // Members are built in declaration order, so the mixer is installed in the world before the
    // synth component is added.
    AudioMixer& mixer = AudioMixer::install(world, AudioDeviceKind::Null);
    EngineSynth* synth = world.createRoot("bike")->addComponent<EngineSynth>();

    // A new engine, with none of the last one's history (an overrun still popping).
    void fresh() {
        world.destroy(&synth->node());
        // Destruction waits for the next frame, so a zero-length one carries it out without moving
        // time on.
        world.advanceFrame(0);
        synth = world.createRoot("bike")->addComponent<EngineSynth>();
    }
    // Volume and cylinders are left alone, so a test that changes them keeps the change until it
    // sets them again or calls fresh().
    void set(float rpm, bool throttle, EngineStroke stroke = EngineStroke::Four) {
        synth->rpm = rpm;
        synth->throttle = throttle;
        synth->stroke = stroke;
    }
    // The left channel of `seconds`, a game frame at a time.
    std::vector<float> run(float seconds) {
        std::vector<float> out;
        // Only whole frames are rendered: 0.4 s gives 24 blocks and 0.6 s gives 36.
        for (int f = 0, n = int(seconds * 60); f < n; ++f) {
            auto block = test::channel(mixer.render(kFrame));
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }
    std::vector<float> steady(float rpm, bool throttle, EngineStroke stroke = EngineStroke::Four) {
        set(rpm, throttle, stroke);
        // This output is dropped, so the measured part holds no trace of the change from the
        // previous state.
        run(0.4f);  // glides settle
        return run(0.6f);
    }
};

TEST_F(SynthTest, FiresAtTheStrokesFiringRate) {
    struct Case {
        EngineStroke stroke;
        float rpm;
        bool throttle;
        int cylinders;
        double hz;
    } cases[] = {
        {EngineStroke::Four, 1200, false, 1, 10},   {EngineStroke::Four, 1200, true, 1, 10},
        {EngineStroke::Four, 4700, true, 1, 39.17}, {EngineStroke::Four, 9000, true, 1, 75},
        {EngineStroke::Two, 1200, true, 1, 20},     {EngineStroke::Two, 4700, true, 1, 78.33},
        {EngineStroke::Two, 4700, false, 1, 78.33}, {EngineStroke::Two, 9000, true, 1, 150},
        {EngineStroke::Four, 4700, true, 2, 78.33},
    };
    // A four-stroke cylinder fires every second turn and a two-stroke every turn: 4700 rpm is
    // 78.33 turns a second, so 39.17 Hz and 78.33 Hz. A second cylinder doubles the four-stroke
    // rate back to 78.33.
    for (const Case& c : cases) {
        synth->cylinders = c.cylinders;
        const auto s = steady(c.rpm, c.throttle, c.stroke);
        EXPECT_NEAR(test::periodicityHz(s, kRate, 5, 400), c.hz, c.hz * 0.03)
            << (c.stroke == EngineStroke::Four ? "four" : "two") << "-stroke at " << c.rpm << " rpm, throttle "
            << c.throttle << ", " << c.cylinders << " cylinders";
    }
}

TEST_F(SynthTest, OpenThrottleIsLouderAndBrighter) {
    struct Case {
        EngineStroke stroke;
        float rpm;
    } cases[] = {{EngineStroke::Four, 1200},
                 {EngineStroke::Four, 3000},
                 {EngineStroke::Four, 7000},
                 {EngineStroke::Two, 3000},
                 {EngineStroke::Two, 8000}};
    for (const Case& c : cases) {
        fresh();
        // Shut is measured before open, because going from open to shut would set off overrun pops
        // and raise the shut figures.
        const auto shut = steady(c.rpm, false, c.stroke);
        const auto open = steady(c.rpm, true, c.stroke);
        EXPECT_GT(test::rms(open), 1.5 * test::rms(shut)) << c.rpm;
        EXPECT_GT(test::bandShare(open, kRate, 1000), 1.5 * test::bandShare(shut, kRate, 1000)) << c.rpm;
        EXPECT_LT(test::peak(open), 0.8f) << "headroom under the limiter";
    }
}

TEST_F(SynthTest, RevvingUpIsLouderAndBrighter) {
    const auto idle = steady(1200, false);
    const auto high = steady(9000, true);
    EXPECT_GT(test::rms(high), 2 * test::rms(idle));
    EXPECT_GT(test::bandShare(high, kRate, 1000), 1.5 * test::bandShare(idle, kRate, 1000));
    EXPECT_GT(test::rms(idle), 0.03) << "an idling engine is heard";
}

TEST_F(SynthTest, VolumeScalesTheLevel) {
    const double full = test::rms(steady(5000, true));
    synth->volume = 0.5f;
    EXPECT_NEAR(test::rms(steady(5000, true)) / full, 0.5, 0.05);
    synth->volume = 0;
    EXPECT_LT(test::peak(steady(5000, true)), 1e-4f);
}

// A jump of any input glides: no sample step during the change beyond what the engine makes
// anyway when running steadily at either end.
TEST_F(SynthTest, JumpsDoNotClick) {
    struct State {
        float rpm;
        bool throttle;
        EngineStroke stroke;
    };
    struct Case {
        State from, to;
    } cases[] = {
        {{1200, true, EngineStroke::Four}, {9000, true, EngineStroke::Four}},
        {{9000, true, EngineStroke::Four}, {1200, true, EngineStroke::Four}},
        {{6000, false, EngineStroke::Four}, {6000, true, EngineStroke::Four}},
        {{2000, true, EngineStroke::Two}, {2000, false, EngineStroke::Two}},
        {{3000, true, EngineStroke::Four}, {3000, true, EngineStroke::Two}},
        {{1200, true, EngineStroke::Two}, {9000, true, EngineStroke::Two}},
    };
    for (const Case& c : cases) {
        const float before = test::maxStep(steady(c.from.rpm, c.from.throttle, c.from.stroke));
        set(c.to.rpm, c.to.throttle, c.to.stroke);
        // Rendered straight after the change with no settling time, so the glide itself is in the
        // measured samples.
        const float during = test::maxStep(run(0.3f));
        const float after = test::maxStep(steady(c.to.rpm, c.to.throttle, c.to.stroke));
        // The louder end sets the limit, since a steady engine already has steep steps of its own.
        EXPECT_LE(during, 1.5f * std::max(before, after))
            << c.from.rpm << " -> " << c.to.rpm << " rpm, throttle " << c.from.throttle << " -> " << c.to.throttle;
    }
}

TEST_F(SynthTest, StoppedOrNonsenseSpeedsAreSilentAndRecover) {
    for (float rpm : {0.0f, -500.0f, std::nanf(""), 1e9f}) {
        const auto s = steady(rpm, true);
        for (float v : s) ASSERT_TRUE(std::isfinite(v)) << rpm;
        EXPECT_LE(test::peak(s), 1.0f) << rpm;
        // Written as a negated comparison so that NaN counts as stopped too; `rpm <= 0` would be
        // false for it. 1e9 is exempt and only has to stay finite and within full scale.
        if (!(rpm > 0)) {
            EXPECT_LT(test::peak(s), 1e-3f) << rpm << " rpm is a stopped engine";
        }
        // The same synth is used again, so a NaN left in its internal state would show up here.
        EXPECT_GT(test::rms(steady(3000, true)), 0.05) << "runs again after " << rpm;
    }
}

TEST_F(SynthTest, ShuttingTheThrottleAtSpeedPops) {
    // Overrun pops: sharp peaks well above the steady closed-throttle sound, only after a lift.
    const float coasting = test::peak(steady(6000, false));
    steady(6000, true);
    set(6000, false);
    // Two seconds are rendered from the moment of the lift; steady() would throw away the first
    // 0.4 s, where pops may fall.
    const float lifted = test::peak(run(2.0f));
    EXPECT_GT(lifted, 1.3f * coasting);
}

}  // namespace
}  // namespace dl
