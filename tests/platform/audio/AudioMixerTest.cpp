/*
 * Renders the mixer's output into buffers and measures level, frequency and sudden steps, so sound
 * is tested without a loudspeaker. The MixerTest fixture gives each test its own World and a mixer
 * on the null device; a test adds sources, changes their fields and pulls frames with render() or
 * listen(). Every rendered frame moves the clips forward, so the lengths and order of those calls
 * decide which part of a clip is heard. The tests outside the fixture cover how a mixer is
 * installed, the devices that drive it, and the building of clips.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestUtil.h"
#include "platform/audio/EngineSynth.h"
#include "platform/engine/Log.h"

namespace dl {
namespace {

constexpr int kRate = AudioMixer::sampleRate;
// Multiplies before dividing: in integers 3 / 100 would be 0.
constexpr int kFade = kRate * 3 / 100;  // 30 ms: past every fade of the mixer

struct MixerTest : ::testing::Test {
    World world;
    // Declared after the World it is installed into, since members are built in declaration order.
    AudioMixer& mixer = AudioMixer::install(world, AudioDeviceKind::Null);

    // The source starts without a play() call, because sources play on awake unless told
    // otherwise. The clip and loop flag are set before anything is rendered, so the first rendered
    // frame already has them.
    AudioSource* addSource(std::shared_ptr<const AudioClip> clip, bool loop = true, const char* name = "src") {
        auto* s = world.createRoot(name)->addComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    // Left channel of the next frames, after skipping the fades.
    std::vector<float> listen(int frames, int skip = kFade) {
        // The skipped frames are rendered and thrown away, so they use up playing time. Tests on
        // short one-shots have to count them or call render() directly.
        mixer.render(skip);
        return test::channel(mixer.render(frames));
    }
};

TEST_F(MixerTest, LevelFollowsVolumeMuteAndMaster) {
    struct Case {
        float volume, master;
        bool mute;
        double ratio;  // RMS against volume 1, master 1
    } cases[] = {
        {1, 1, false, 1},      {0.5f, 1, false, 0.5},     {0.25f, 1, false, 0.25},
        {1, 0.5f, false, 0.5}, {0.5f, 0.5f, false, 0.25}, {1, 0, false, 0},
        {1, 1, true, 0},       {3, 1, false, 1},  // volume caps at 1
    };
    auto* s = addSource(AudioClip::tone(440, 1, 0.5f));
    // Taken once at volume 1 and master 1; the cases are measured as ratios to it. A quarter
    // second holds 110 whole cycles of 440 Hz, so the level does not depend on where in the wave
    // the listening starts.
    const double reference = test::rms(listen(kRate / 4));
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
    ASSERT_NEAR(reference, 0.5 / std::sqrt(2.0), 0.01);
    // Source and master volume multiply, so 0.5 and 0.5 give 0.25. A volume of 3 must sound like
    // 1.
    for (const Case& c : cases) {
        s->volume = c.volume;
        s->mute = c.mute;
        mixer.setMasterVolume(c.master);
        EXPECT_NEAR(test::rms(listen(kRate / 4)) / reference, c.ratio, 0.01)
            << "volume " << c.volume << " master " << c.master << " mute " << c.mute;
    }
}

// Engine, effects and interface each under their own volume, below the master.
TEST_F(MixerTest, AGroupsVolumeScalesItsOwnSoundsAndNoOthers) {
    auto* effect = addSource(AudioClip::tone(440, 1, 0.5f), true, "effect");
    auto* menu = addSource(AudioClip::tone(440, 1, 0.5f), true, "menu");
    menu->group = SoundGroup::Interface;
    auto* engine = world.createRoot("engine")->addComponent<EngineSynth>();
    engine->rpm = 4000;
    engine->throttle = true;
    // Each heard alone: the others muted or off.
    const auto level = [&](const char* which) {
        // Leaves exactly one of the three sounds audible, then discards 100 ms so the silenced
        // ones have faded out before the level is taken.
        effect->mute = std::string(which) != "effect";
        menu->mute = std::string(which) != "menu";
        engine->setEnabled(std::string(which) == "engine");
        return test::rms(listen(kRate / 4, kRate / 10));
    };
    const double effectRef = level("effect"), menuRef = level("menu"), engineRef = level("engine");
    // The engine's level is a divisor below, so it has to be clearly above zero for the ratios to
    // mean anything.
    ASSERT_GT(engineRef, 0.01);
    struct Case {
        SoundGroup group;
        float volume;
    } cases[] = {{SoundGroup::Effects, 0.25f},
                 {SoundGroup::Interface, 0.5f},
                 {SoundGroup::Engine, 0},
                 {SoundGroup::Effects, 2}};  // kept within 0..1
    for (const Case& c : cases) {
        // Puts all groups back to 1 first, so each case differs from the reference in one group
        // only.
        for (SoundGroup g : {SoundGroup::Effects, SoundGroup::Engine, SoundGroup::Interface})
            mixer.setGroupVolume(g, 1);
        mixer.setGroupVolume(c.group, c.volume);
        // Only the group under test is scaled: with Effects at 0.25 the effect must fall to a
        // quarter while menu and engine stay at 1. The volume of 2 is expected as 1.
        const auto expected = [&](SoundGroup g) { return g == c.group ? std::min(c.volume, 1.0f) : 1.0; };
        const std::string which = std::to_string(int(c.group)) + " at " + std::to_string(c.volume);
        EXPECT_NEAR(level("effect") / effectRef, expected(SoundGroup::Effects), 0.01) << which;
        EXPECT_NEAR(level("menu") / menuRef, expected(SoundGroup::Interface), 0.01) << which;
        EXPECT_NEAR(level("engine") / engineRef, expected(SoundGroup::Engine), 0.05) << which;
    }
    // The Engine group goes back to 1, so the 0.5 measured next can only come from the master.
    mixer.setGroupVolume(SoundGroup::Engine, 1);
    mixer.setMasterVolume(0.5f);
    EXPECT_NEAR(level("engine") / engineRef, 0.5, 0.05) << "the master over the group";
}

TEST_F(MixerTest, PitchAndClipRateSetThePlayedFrequency) {
    struct Case {
        float pitch;
        int clipRate;
        double hz;
    } cases[] = {{1, kRate, 440},    {2, kRate, 880}, {0.5f, kRate, 220},
                 {1.5f, kRate, 660}, {1, 22050, 440}, {2, 22050, 880}};
    // The expected frequency is 440 times the pitch, whatever the clip's own rate. A clip at 22050
    // played without conversion to the mixer's rate would come out at the wrong frequency.
    for (const Case& c : cases) {
        auto* s = addSource(AudioClip::tone(440, 1, 0.8f, c.clipRate));
        s->pitch = c.pitch;
        EXPECT_NEAR(test::zeroCrossingHz(listen(kRate / 2), kRate), c.hz, c.hz * 0.01)
            << "pitch " << c.pitch << " clip rate " << c.clipRate;
        // The source loops, so it has to be gone before the next case or two tones would be
        // measured together. The frame of length 0 carries out the destruction without time
        // passing.
        world.destroy(&s->node());
        world.advanceFrame(0);
    }
}

// The game writes volumes every frame; a step between frames must glide, not zipper.
TEST_F(MixerTest, FrameByFrameVolumeChangesGlide) {
    auto* s = addSource(AudioClip::tone(440, 1, 0.5f));
    // The largest step between neighbouring samples of the steady tone, the yardstick for the
    // bound below.
    const float natural = test::maxStep(listen(kRate / 10));
    for (bool master : {false, true}) {
        std::vector<float> out;
        for (int frame = 0; frame < 30; ++frame) {
            // Swings between full and a tenth in each block. Applied at once at a crest of 0.5,
            // such a change would jump by 0.45.
            const float v = frame % 2 ? 0.1f : 1.0f;
            if (master) mixer.setMasterVolume(v);
            else s->volume = v;
            // The blocks are rendered back to back with nothing skipped, so the steps across their
            // borders are measured too, where a jump would sit.
            const auto block = test::channel(mixer.render(kRate / 60));
            out.insert(out.end(), block.begin(), block.end());
        }
        EXPECT_LE(test::maxStep(out), 1.1f * natural) << (master ? "master" : "source") << " volume";
    }
}

TEST_F(MixerTest, OneShotEndsAndLoopGoesOn) {
    auto* once = addSource(AudioClip::tone(300, 0.1f, 0.5f), false, "once");
    auto* looped = addSource(AudioClip::tone(500, 0.1f, 0.5f), true, "loop");
    looped->mute = true;
    // Rendered directly: the 30 ms that listen() skips would eat into a clip of only 100 ms.
    const auto first = test::channel(mixer.render(kRate / 20));
    EXPECT_GT(test::rms(first), 0.2);
    // Now 150 ms in, past the end of both clips. The muted loop must still count as playing.
    mixer.render(kRate / 10);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_EQ(test::peak(test::channel(mixer.render(kRate / 10))), 0.0f) << "a finished one-shot is silent";

    once->mute = true;
    looped->mute = false;
    EXPECT_NEAR(test::rms(listen(kRate / 4)), 0.5 / std::sqrt(2.0), 0.01) << "the loop plays on past its end";

    once->mute = false;
    looped->stop();
    once->play();  // again from the start
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FALSE(looped->isPlaying());
    // Skip and measurement take 30 + 50 = 80 ms, which still fits in the restarted clip of 100 ms.
    // The tone must be the one-shot's 300 Hz, not the loop's 500.
    EXPECT_NEAR(test::zeroCrossingHz(listen(kRate / 20), kRate), 300, 6);
}

TEST_F(MixerTest, PausedEverySoundFallsSilentAndHoldsItsPlaceUntilResumed) {
    auto* once = addSource(AudioClip::tone(300, 0.2f, 0.5f), false, "once");
    mixer.render(kRate / 10);  // half the clip
    mixer.setPaused(true);
    // The pause lasts 1.1 s against 100 ms left in the clip, so a source that went on moving while
    // silent would have ended by the check below.
    EXPECT_EQ(test::peak(listen(kRate, kRate / 10)), 0.0f);  // after a fade of a few ms
    EXPECT_TRUE(once->isPlaying());
    mixer.setPaused(false);
    // What was left of the clip, and no more.
    EXPECT_GT(test::rms(test::channel(mixer.render(kRate / 20))), 0.2);
    // With the 50 ms above this is 150 ms since the resume, more than the 100 ms that were left.
    mixer.render(kRate / 10);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(MixerTest, ManyLoudSourcesStayWithinFullScale) {
    // 24 tones of amplitude 1, from 100 to 951 Hz, so their plain sum goes far beyond full scale.
    // The peak is taken over both channels.
    for (int i = 0; i < 24; ++i) addSource(AudioClip::tone(100.0f + 37.0f * i, 0.5f, 1.0f));
    auto* synth = world.createRoot("engine")->addComponent<EngineSynth>();
    synth->rpm = 9000;
    synth->throttle = true;
    const auto out = mixer.render(kRate);
    EXPECT_LE(test::peak(out), 1.0f);
    EXPECT_GT(test::peak(out), 0.9f) << "loud, not silenced";
}

TEST_F(MixerTest, InactiveComponentsFallSilent) {
    enum class How { Disable, DeactivateNode, DestroyNode };
    struct Case {
        bool synth;
        How how;
    } cases[] = {{false, How::Disable}, {false, How::DeactivateNode}, {false, How::DestroyNode},
                 {true, How::Disable},  {true, How::DeactivateNode},  {true, How::DestroyNode}};
    for (const Case& c : cases) {
        Node* node = world.createRoot("thing");
        // Both kinds are held as Behaviour, so setEnabled() can be called on either. One branch
        // needs the cast to give the conditional a common type.
        Behaviour* b = c.synth ? static_cast<Behaviour*>(node->addComponent<EngineSynth>())
                               : node->addComponent<AudioSource>();
        if (!c.synth) static_cast<AudioSource*>(b)->clip = AudioClip::tone(440, 1, 0.5f);
        if (!c.synth) static_cast<AudioSource*>(b)->loop = true;
        const auto playing = listen(kRate / 10);
        ASSERT_GT(test::rms(playing), 0.01);
        switch (c.how) {
            case How::Disable: b->setEnabled(false); break;
            case How::DeactivateNode: node->setActive(false); break;
            case How::DestroyNode: world.destroy(node); break;
        }
        // A frame of length 0 lets the change take effect without playing time passing.
        world.advanceFrame(0);
        auto fade = test::channel(mixer.render(kFade));
        // Puts the last sample heard before the stop in front, so a jump right at the stop counts
        // as a step as well.
        fade.insert(fade.begin(), playing.back());
        if (!c.synth) {
            EXPECT_LT(test::maxStep(fade), 0.03f) << "fades, no click";
        }
        EXPECT_EQ(test::peak(test::channel(mixer.render(kRate / 10))), 0.0f)
            << (c.synth ? "synth" : "source") << " case " << int(c.how);
        // A node destroyed by the case itself must not be touched again; the others are removed
        // here so the next case starts in silence.
        if (c.how != How::DestroyNode) world.destroy(node);
        world.advanceFrame(0);
    }
}

TEST_F(MixerTest, ReenabledSourcePlaysAgainOnAwake) {
    auto* s = addSource(AudioClip::tone(440, 1, 0.5f));
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->setEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(test::rms(listen(kRate / 10)), 0.3);
    // From here on, enabling the source again must leave it stopped, so the restart above came
    // from playOnAwake.
    s->playOnAwake = false;
    s->setEnabled(false);
    s->setEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixerTest, PitchZeroHoldsTheClipSilent) {
    auto* s = addSource(AudioClip::tone(440, 1, 0.5f));
    s->pitch = 0;  // what a crashed bike's sound gets every frame
    const auto out = listen(kRate / 10);
    EXPECT_EQ(test::peak(out), 0.0f) << "no stuck sample left as a DC offset";
    // Pitch 0 stops the movement through the clip but does not end it, so setting the pitch back
    // brings the sound back without play().
    EXPECT_TRUE(s->isPlaying());
    s->pitch = 1;
    EXPECT_GT(test::rms(listen(kRate / 10)), 0.3);
}

TEST_F(MixerTest, NonsenseFieldsAreSilentNotPoison) {
    auto* s = addSource(AudioClip::tone(440, 1, 0.5f));
    s->volume = std::nanf("");
    s->pitch = std::nanf("");
    auto out = mixer.render(kRate / 10);
    // Checks every sample, since one NaN kept in a running value would spread to all that follow.
    // The level check below makes sure none was kept.
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
    s->volume = 1;
    s->pitch = 1;
    EXPECT_GT(test::rms(listen(kRate / 10)), 0.3) << "recovers once the fields make sense";
}

TEST(Mixer, ComponentsEnabledBeforeTheMixerJoinIt) {
    World world;
    auto* s = world.createRoot("src")->addComponent<AudioSource>();
    s->clip = AudioClip::tone(440, 1, 0.5f);
    s->loop = true;
    auto* synth = world.createRoot("engine")->addComponent<EngineSynth>();
    // Silences the synth, so the level measured at the end belongs to the tone alone.
    synth->volume = 0;
    // The components exist before this first use of the mixer and must be heard all the same. The
    // later install asks for another device but gets the same mixer back.
    AudioMixer& mixer = AudioMixer::of(world);
    EXPECT_EQ(&AudioMixer::install(world, AudioDeviceKind::Sdl), &mixer) << "one mixer per World";
    mixer.render(kFade);
    EXPECT_NEAR(test::rms(test::channel(mixer.render(kRate / 10))), 0.5 / std::sqrt(2.0), 0.01);
}

TEST(Mixer, NullDeviceFollowsTheWorldsFrames) {
    World world;
    AudioMixer& mixer = AudioMixer::install(world, AudioDeviceKind::Null);
    auto* s = world.createRoot("beep")->addComponent<AudioSource>();
    s->clip = AudioClip::tone(440, 0.25f, 0.5f);
    // Ten frames are 0.167 s, inside the 0.25 s beep. Nothing calls render() here: advancing the
    // World is what makes the null device render.
    for (int i = 0; i < 10; ++i) world.advanceFrame(1.0f / 60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(test::zeroCrossingHz(test::channel(mixer.recent(kRate / 20)), kRate), 440, 10);
    for (int i = 0; i < 10; ++i) world.advanceFrame(1.0f / 60);
    EXPECT_FALSE(s->isPlaying()) << "a quarter-second beep is over after a third of a second of frames";
    // 20 frames of 1/60 s are a third of a second, to the exact sample: no rounding may pile up,
    // and reading recent() must not have rendered anything extra.
    EXPECT_EQ(mixer.renderedFrames(), std::uint64_t(kRate / 3));
}

// The SDL path: a real audio thread (SDL's dummy driver) pulling while the main thread writes
// the fields every frame; and a driver that cannot open falling back to the null device.
TEST(Mixer, SdlDeviceRunsOrFallsBackToNull) {
    struct Case {
        const char* driver;
        AudioDeviceKind expected;
    } cases[] = {{"dummy", AudioDeviceKind::Sdl}, {"no-such-driver", AudioDeviceKind::Null}};
    for (const Case& c : cases) {
        // Has to be set before the mixer is installed, because SDL looks up its driver when audio
        // is opened.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        log::Capture logged;
        World world;
        AudioMixer& mixer = AudioMixer::install(world, AudioDeviceKind::Sdl);
        EXPECT_EQ(mixer.device(), c.expected) << c.driver;
        // Exactly one line is logged in either case, whether the device opens or the null device
        // takes over.
        EXPECT_EQ(logged.lines(), 1) << logged.text();
        auto* synth = world.createRoot("engine")->addComponent<EngineSynth>();
        // Waits for a tenth of a second of sound, with a limit of 200 rounds so a device that
        // never pulls fails the test instead of hanging it.
        for (int i = 0; i < 200 && mixer.renderedFrames() < std::uint64_t(kRate / 10); ++i) {
            synth->rpm = 1200.0f + 40.0f * i;
            synth->throttle = i % 2;
            world.advanceFrame(1.0f / 60);
            // The SDL thread pulls in real time, so it needs time to pass. The null device renders
            // inside advanceFrame() and needs no wait.
            if (c.expected == AudioDeviceKind::Sdl) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(mixer.renderedFrames(), std::uint64_t(kRate / 10)) << c.driver;
    }
    // The variable belongs to the whole process, so it is cleared for the tests that run after
    // this one.
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioClip, BadDataIsRefusedWithAReason) {
    struct Case {
        std::vector<float> samples;
        int channels, rate;
        const char* reason;
    } cases[] = {
        {{0, 0, 0}, 3, 48000, "channels"},
        {{0, 0}, 1, 0, "sample rate"},
        {{0, 0, 0}, 2, 48000, "whole frames"},
        {{0, std::nanf("")}, 1, 48000, "finite"},
    };
    // Each row breaks one rule only: three samples for three channels are a whole frame, for
    // example, so just the channel count can be refused. The log must name both the clip and the
    // reason.
    for (const Case& c : cases) {
        log::Capture logged;
        EXPECT_EQ(AudioClip::make("horn", c.samples, c.channels, c.rate), nullptr) << c.reason;
        EXPECT_TRUE(logged.contains("'horn'") && logged.contains(c.reason)) << logged.text();
    }
    auto ok = AudioClip::make("stereo", {0.1f, -0.1f, 0.2f, -0.2f}, 2, 44100);
    ASSERT_NE(ok, nullptr);
    // Frames count one sample per channel, so 4 samples in stereo are 2 frames.
    EXPECT_EQ(ok->frames(), 2);
}

TEST(AudioClip, EngineLoopIsSeamlessAndFiresAtItsSpeed) {
    struct Case {
        EngineStroke stroke;
        float rpm;
    } cases[] = {{EngineStroke::Four, 1400}, {EngineStroke::Two, 1600}};
    for (const Case& c : cases) {
        EngineLoopOptions o;
        o.stroke = c.stroke;
        o.rpm = c.rpm;
        auto clip = AudioClip::engineLoop(o);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples();
        EXPECT_NEAR(clip->length(), o.seconds, 0.1);
        EXPECT_LE(test::peak(s), 0.71f);
        // The seam is one more step of the waveform, no bigger than the steps inside it.
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The step from last sample to first is held against the 99th percentile of the steps
        // inside, so a few unusually large ones cannot loosen the bound.
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
        // Played twice over, the firing rate runs straight across the seam.
        std::vector<float> twice(s.begin() + s.size() / 2, s.end());
        // The second half followed by the first puts the seam in the middle of the buffer, with
        // the wave continuous around it only if the loop closes properly.
        twice.insert(twice.end(), s.begin(), s.begin() + s.size() / 2);
        EXPECT_NEAR(test::periodicityHz(twice, clip->sampleRate(), 5, 400), firingFrequency(c.rpm, c.stroke),
                    firingFrequency(c.rpm, c.stroke) * 0.02);
    }
}

}  // namespace
}  // namespace dl
