#pragma once
// PCM sound data: float samples, mono or stereo interleaved, at any sample rate (the mixer
// resamples). Clips are immutable once made and shared between sources by shared_ptr.
// Limits: no file decoding; clips are made in code (tones, the engine loop) or from samples.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/EngineVoice.h"

namespace dl {

struct EngineLoopOptions {
    float rpm = 1400;       // the engine speed the clip sounds at pitch 1
    float throttle = 0.3f;  // a touch of load, so the clip still sounds alive when bent upwards
    EngineStroke stroke = EngineStroke::Four;
    float seconds = 2;  // about; the loop holds a whole number of firing cycles
    std::uint32_t seed = 7;
};

class AudioClip {
public:
    // Checks the data: 1 or 2 channels, a positive rate, whole frames. Null (and a log line
    // naming the clip and the reason) when it does not hold.
    static std::shared_ptr<const AudioClip> make(std::string name, std::vector<float> samples, int channels,
                                                 int sampleRate);
    // A sine tone, mono (tests, beeps).
    static std::shared_ptr<const AudioClip> tone(float hz, float seconds, float amplitude = 1, int sampleRate = 48000);
    // A seamless loop of a small single-cylinder engine near idle, made by the engine synthesiser
    // and cross-faded over one firing cycle at the seam. Loop it and bend its pitch (0.5..3).
    // Made once per distinct options (about 15 ms) and shared after that.
    static std::shared_ptr<const AudioClip> engineLoop(const EngineLoopOptions& options = {});

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Samples per channel.
    int frames() const { return static_cast<int>(samples_.size()) / channels_; }
    // Seconds, at its own sample rate.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }  // interleaved

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
        : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace dl
