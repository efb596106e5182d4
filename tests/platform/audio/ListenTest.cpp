// Renders sweeps of the engine synthesiser and the engine loop clip to WAV files for listening,
// only when DL_AUDIO_WAV_DIR names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSynth.h"
#include "platform/audio/Wav.h"

namespace dl {
namespace {

constexpr int kFrame = AudioMixer::sampleRate / 60;  // one game frame of samples

// One stretch of a sweep: the speed runs in a straight line between the two values while the
// throttle is held.
struct Step {
    float seconds, rpmFrom, rpmTo;
    bool throttle;
};

// Returns 10.1 s of both channels interleaved, from a world of its own so that the two strokes
// share no state.
std::vector<float> sweep(EngineStroke stroke) {
    World world;
    auto& mixer = AudioMixer::install(world, AudioDeviceKind::Null);
    auto* synth = world.createRoot("bike")->addComponent<EngineSynth>();
    synth->stroke = stroke;
    const Step steps[] = {
        {1.5f, 1200, 1200, false}, {4.0f, 1200, 9000, true}, {1.5f, 9000, 1600, false},
        {1.0f, 1200, 1200, false}, {0.6f, 1200, 6500, true}, {1.5f, 6500, 1300, false},
    };
    std::vector<float> out;
    for (const Step& s : steps) {
        const int frames = int(s.seconds * 60);
        for (int f = 0; f < frames; ++f) {
            // The ramp stops one frame short of its end: 1200 to 9000 over 240 frames climbs 32.5
            // rpm a frame and ends at 8967.5. Where the next step starts at another speed, as from
            // 1600 to 1200, the speed jumps.
            synth->rpm = s.rpmFrom + (s.rpmTo - s.rpmFrom) * float(f) / float(frames);
            synth->throttle = s.throttle;
            auto block = mixer.render(kFrame);
            out.insert(out.end(), block.begin(), block.end());
        }
    }
    return out;
}

// One source keeps playing while its pitch changes every two seconds, giving 8 s in which the
// joins can be heard too.
std::vector<float> loopAtPitches() {
    World world;
    auto& mixer = AudioMixer::install(world, AudioDeviceKind::Null);
    auto* source = world.createRoot("bike")->addComponent<AudioSource>();
    source->clip = AudioClip::engineLoop();
    source->loop = true;
    std::vector<float> out;
    for (float pitch : {1.0f, 1.5f, 2.0f, 3.0f}) {
        source->pitch = pitch;
        // Nothing changes within a pitch, so two seconds can be rendered in one block, where the
        // sweep needs new inputs every frame.
        auto block = mixer.render(AudioMixer::sampleRate * 2);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

TEST(Listen, WritesEngineSweeps) {
    const char* dir = std::getenv("DL_AUDIO_WAV_DIR");
    // An empty variable counts as unset. The skip returns from the test, so an ordinary run writes
    // no files and the pointer is not null below.
    if (!dir || !*dir) GTEST_SKIP() << "set DL_AUDIO_WAV_DIR to write the files";
    const std::string d = dir;
    EXPECT_TRUE(writeWav(d + "/synth-four-stroke.wav", sweep(EngineStroke::Four), 2, AudioMixer::sampleRate));
    EXPECT_TRUE(writeWav(d + "/synth-two-stroke.wav", sweep(EngineStroke::Two), 2, AudioMixer::sampleRate));
    EXPECT_TRUE(writeWav(d + "/engine-loop-pitches.wav", loopAtPitches(), 2, AudioMixer::sampleRate));
    auto loop = AudioClip::engineLoop();
    // The clip itself, unmixed: one channel at its own sample rate, unlike the stereo files above.
    EXPECT_TRUE(writeWav(d + "/engine-loop.wav", loop->samples(), 1, loop->sampleRate()));
}

}  // namespace
}  // namespace dl
