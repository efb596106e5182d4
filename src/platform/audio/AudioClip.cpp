/*
 * Builds clips from given samples, a sine formula or the engine synthesiser. All of them go
 * through make, which checks the data, so a clip that exists holds whole frames of finite samples.
 * engineLoop first brings its options into range, then looks in a cache shared by all callers and
 * renders only on a miss.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace dl {

std::shared_ptr<const AudioClip> AudioClip::make(std::string name, std::vector<float> samples, int channels,
                                                 int sampleRate) {
    const char* reason = nullptr;
    if (channels != 1 && channels != 2) reason = "channels must be 1 or 2";
    else if (sampleRate <= 0 || sampleRate > 384000) reason = "sample rate out of range";
    else if (samples.size() % static_cast<std::size_t>(channels) != 0) reason = "samples are not whole frames";
    else if (std::any_of(samples.begin(), samples.end(), [](float s) { return !std::isfinite(s); }))
        reason = "samples are not finite numbers";
    if (reason) {
        log::error("audio clip '" + name + "' refused: " + reason);
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<const AudioClip> AudioClip::tone(float hz, float seconds, float amplitude, int sampleRate) {
    // A zero or negative length gives an empty clip, which make accepts.
    const int n = std::max(0, roundToInt(seconds * static_cast<float>(sampleRate)));
    std::vector<float> s(static_cast<std::size_t>(n));
    const double w = 2.0 * 3.141592653589793 * hz / sampleRate;
    for (int i = 0; i < n; ++i) s[i] = amplitude * static_cast<float>(std::sin(w * i));
    return make("tone", std::move(s), 1, sampleRate);
}

namespace {

std::shared_ptr<const AudioClip> renderEngineLoop(const EngineLoopOptions& o) {
    constexpr int rate = EngineVoice::sampleRate;
    // A whole number of samples per firing, so every firing of the loop sits where the seam
    // expects it and the cross-fade lays pulse over pulse.
    const float fire = firingFrequency(o.rpm, o.stroke);
    // At 48000 samples and 11 firings a second, 4363.6 rounds to 4364; the speed is then scaled by
    // about 0.99992 to fire exactly that often.
    const int period = std::max(1, roundToInt(rate / fire));
    const float rpm = o.rpm * (static_cast<float>(rate) / period) / fire;
    const int cycles = std::max(2, roundToInt(o.seconds * rate / period));
    const int length = cycles * period;

    EngineVoice voice(o.seed, /*steadyTiming=*/true);
    voice.setInputs({rpm, o.throttle, o.stroke, 1, 1});
    voice.jumpToInputs();
    std::vector<float> warmUp(static_cast<std::size_t>(rate / 2));
    voice.render(warmUp.data(), static_cast<int>(warmUp.size()));  // let the filters settle

    std::vector<float> raw(static_cast<std::size_t>(length + period));
    voice.render(raw.data(), static_cast<int>(raw.size()));
    std::vector<float> loop(raw.begin(), raw.begin() + length);
    // At i = 0 the loop takes raw[length], the sample that follows its own last one, so the wrap
    // is continuous; over one period it hands back to raw[i].
    for (int i = 0; i < period; ++i) {
        const float w = static_cast<float>(i) / period;
        loop[i] = raw[i] * w + raw[length + i] * (1 - w);  // the tail flows into the head
    }
    float peak = 0;
    for (float s : loop) peak = std::max(peak, std::fabs(s));
    if (peak > 0)
        for (float& s : loop) s *= 0.7f / peak;
    return AudioClip::make("engine loop", std::move(loop), 1, rate);
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::engineLoop(const EngineLoopOptions& asked) {
    EngineLoopOptions o = asked;
    const EngineLoopOptions defaults;
    // Non-finite values are replaced before the key is built, as NaN breaks the ordering std::map
    // relies on. Clamping also lets requests for 100 and 600 rpm share a clip.
    o.rpm = std::isfinite(o.rpm) ? std::clamp(o.rpm, 600.0f, 15000.0f) : defaults.rpm;
    o.throttle = std::isfinite(o.throttle) ? std::clamp(o.throttle, 0.0f, 1.0f) : defaults.throttle;
    o.seconds = std::isfinite(o.seconds) ? std::clamp(o.seconds, 0.1f, 20.0f) : defaults.seconds;
    // Every vehicle template asks for one; a clip is immutable, so one per set of options serves all.
    using Key = std::tuple<float, float, int, float, std::uint32_t>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<const AudioClip>> made;
    const Key key{o.rpm, o.throttle, static_cast<int>(o.stroke), o.seconds, o.seed};
    // Held through the render as well, so threads asking for the same options at once render it a
    // single time.
    std::lock_guard lock(mutex);
    auto& clip = made[key];
    if (!clip) clip = renderEngineLoop(o);
    return clip;
}

}  // namespace dl
