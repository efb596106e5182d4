// The engine sound and brake light of real vehicle templates, ridden on the flat ground with the
// mixer on the null device. With DL_AUDIO_WAV_DIR naming a folder, the rides' sound is also
// written there for listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/vehicle/VehicleTemplates.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSynth.h"
#include "platform/audio/Wav.h"
#include "profile/ProfileKeys.h"
#include "support/RideFixture.h"
#include "vehicle/EngineSoundNew.h"
#include "vehicle/MotoController.h"
#include "vehicle/MotoSound.h"

namespace dl {
namespace {

// Rides vehicles in fixed steps of a sixtieth of a second and compares what the mixer produced,
// and the state of the sound components, with the buttons held and the profile's stroke setting.
// The local `Ride` adds a null-device mixer to the shared fixture and appends each frame's sound
// to `heard`, from which loudness is measured. Button presses and profile changes take effect in
// the frames advanced afterwards, so the checks follow a call to `ride`.
constexpr float kFrame = 1.0f / 60.0f;

// Root mean square as a measure of loudness. The sum is kept in double because it runs over many
// small squares, and an empty buffer gives 0 instead of a division by zero.
double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// A ride that keeps everything the mixer made.
struct Ride : test::Ride {
    AudioMixer* mixer = nullptr;
    Node* vehicle = nullptr;
    std::vector<float> heard;  // interleaved stereo

    explicit Ride(const std::string& kind) : test::Ride(kind) {
        // The base class has already built the vehicle in `world` when the mixer is installed.
        mixer = &AudioMixer::install(world, AudioDeviceKind::Null);
        vehicle = &mc->node();
    }
    void ride(float seconds) {
        // Adding a half rounds to the nearest whole number of frames: 0.5 s gives 30, and a
        // quotient just under a whole number does not lose a frame.
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) {
            // The counter's growth over one step says how many frames are new, so `recent` returns
            // exactly those and nothing is recorded twice or skipped.
            const auto before = mixer->renderedFrames();
            world.advanceFrame(kFrame);
            const auto block = mixer->recent(int(mixer->renderedFrames() - before));
            heard.insert(heard.end(), block.begin(), block.end());
        }
    }
    std::vector<float> lastSecond() const {
        // One second is two samples per frame, left and right. A shorter recording is returned
        // whole, as after the first half second of a ride.
        const std::size_t n = std::min<std::size_t>(heard.size(), 2 * AudioMixer::sampleRate);
        return {heard.end() - n, heard.end()};
    }
};

TEST(VehicleSoundTest, DirtBikeEngineLoopRevsThroughTheGearsAndSettlesWhenCoasting) {
    Ride r("SMX");
    ASSERT_NE(r.mc, nullptr);
    auto* source = r.vehicle->getComponent<AudioSource>();
    ASSERT_NE(r.vehicle->getComponent<MotoSound>(), nullptr);
    ASSERT_TRUE(source && source->clip && source->loop);

    r.ride(0.5f);
    const double idleLevel = rms(r.lastSecond());
    EXPECT_GT(idleLevel, 0.005) << "the engine is heard at a standstill";

    r.press(r.mc->forward);
    // Pitch is sampled after each single frame, as a fall at a gear change could be missed between
    // longer steps. Falls of 0.01 or less are not counted as a change.
    float highest = 0, lastPitch = source->pitch;
    int drops = 0;
    for (int i = 0; i < 8 * 60; ++i) {
        r.ride(kFrame);
        if (source->pitch < lastPitch - 0.01f) ++drops;
        lastPitch = source->pitch;
        highest = std::max(highest, source->pitch);
    }
    EXPECT_GE(r.mc->engineSettings.currentGear, 4);
    EXPECT_GT(highest, 2.5f);
    EXPECT_GT(drops, 0) << "the note falls back at the changes up";
    EXPECT_NEAR(source->volume, 1, 0.02f);
    EXPECT_GT(rms(r.lastSecond()), idleLevel);

    r.release(r.mc->forward);
    r.ride(3);
    // Read after coasting, so it uses the gear the bike has ended up in; gear 4, for example,
    // settles at 1.8.
    const float coasting = r.mc->engineSettings.currentGear * 0.2f + 1;
    EXPECT_NEAR(source->pitch, coasting, 0.1f);
    EXPECT_NEAR(source->volume, 0.5f, 0.02f);

    if (const char* dir = std::getenv("DL_AUDIO_WAV_DIR")) {
        EXPECT_TRUE(
            writeWav(std::string(dir) + "/SMX-ride.wav", r.heard, AudioMixer::channels, AudioMixer::sampleRate));
    }
}

TEST(VehicleSoundTest, SynthesisedEngineFollowsSpeedAndThrottle) {
    for (const char* kind : {"QUAD", "KART"}) {
        SCOPED_TRACE(kind);
        Ride r(kind);
        Node* four = r.vehicle->findChild("s4t");
        Node* two = r.vehicle->findChild("s2t");
        ASSERT_TRUE(four && two);
        EXPECT_TRUE(four->activeSelf());
        EXPECT_FALSE(two->activeSelf()) << "a fresh profile is four-stroke";
        auto* synth = four->getComponent<EngineSynth>();

        r.ride(0.5f);
        EXPECT_NEAR(synth->rpm, EngineSoundNew::kIdleRpm, 50);
        EXPECT_FALSE(synth->throttle);

        r.press(r.mc->forward);
        r.ride(5);
        EXPECT_TRUE(synth->throttle);
        // The readout is four times the speed, so the limit of 20 below means a speed above 5 and
        // rules out a match at a standstill.
        const float readout = glm::length(r.mc->rb->velocity()) * 4;
        EXPECT_GT(readout, 20);
        // The rpm rises in a straight line with the readout: at 60 it is 1200 + 0.5 * 7000 = 4700.
        EXPECT_NEAR(synth->rpm, 1200 + readout / 120 * 7000, 1);
        EXPECT_GT(rms(r.lastSecond()), 0.01);

        r.release(r.mc->forward);
        // A single frame is enough: the throttle flag must drop at once, though the vehicle is
        // still rolling.
        r.ride(kFrame);
        EXPECT_FALSE(synth->throttle);

        if (const char* dir = std::getenv("DL_AUDIO_WAV_DIR")) {
            EXPECT_TRUE(writeWav(std::string(dir) + "/" + kind + "-ride.wav", r.heard, AudioMixer::channels,
                                 AudioMixer::sampleRate));
        }
    }
}

// "numstroke" chooses what sounds: the dirt bikes' loop clip, the other kinds' synthesiser. It
// is read every frame tick, so a change in the ride's settings is heard at once.
TEST(VehicleSoundTest, TheStrokeSettingPicksTheEngineSoundAsItChanges) {
    const int strokes[] = {1, 7, 0, 1};  // 7 is no stroke: what was chosen stays
    // Expected result for each entry of `strokes`. The 7 follows a 1 so that keeping two-stroke
    // can be told from falling back to the four-stroke default.
    const bool twoStroke[] = {true, true, false, true};
    for (const char* kind : {"SMX", "QUAD", "KART"}) {
        SCOPED_TRACE(kind);
        Ride r(kind);
        auto* loop = r.vehicle->getComponent<MotoSound>();
        auto* source = r.vehicle->getComponent<AudioSource>();
        Node* four = r.vehicle->findChild("s4t");
        Node* two = r.vehicle->findChild("s2t");
        // A vehicle with a `MotoSound` needs both clips; one without needs both synthesiser nodes.
        // The branches below rely on this and dereference freely.
        ASSERT_TRUE(loop ? loop->fourStrokeClip && loop->twoStrokeClip : four && two);
        if (loop) {
            EXPECT_NE(loop->fourStrokeClip, loop->twoStrokeClip);
        } else {
            EXPECT_EQ(four->getComponent<EngineSynth>()->stroke, EngineStroke::Four);
            EXPECT_EQ(two->getComponent<EngineSynth>()->stroke, EngineStroke::Two);
        }
        for (std::size_t i = 0; i < std::size(strokes); ++i) {
            // Written while the ride is already running, and only one frame passes before the
            // check.
            profile::keys::numstroke.set(r.world.profile(), strokes[i]);
            r.ride(kFrame);
            if (loop) {
                EXPECT_EQ(source->clip, twoStroke[i] ? loop->twoStrokeClip : loop->fourStrokeClip) << strokes[i];
            } else {
                EXPECT_EQ(two->activeSelf(), twoStroke[i]) << strokes[i];
                EXPECT_EQ(four->activeSelf(), !twoStroke[i]) << strokes[i];
            }
        }
    }
}

TEST(VehicleSoundTest, BrakeButtonLightsTheBrakeLight) {
    for (const std::string& kind : vehicleKinds()) {
        SCOPED_TRACE(kind);
        Ride r(kind);
        Node* off = r.vehicle->findChild("BrakeLightOff");
        Node* on = r.vehicle->findChild("BrakeLightOn");
        ASSERT_TRUE(off && on);
        // The second false shows that the light also goes out again, not merely that it starts
        // dark.
        const bool states[] = {false, true, false};
        for (bool held : states) {
            if (held) r.press(r.mc->backward);
            else r.release(r.mc->backward);
            r.ride(kFrame);
            // Both nodes are checked, since lit and unlit are separate objects and exactly one may
            // be active.
            EXPECT_EQ(on->activeSelf(), held);
            EXPECT_EQ(off->activeSelf(), !held);
        }
    }
}

}  // namespace
}  // namespace dl
