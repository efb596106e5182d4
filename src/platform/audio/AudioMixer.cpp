/*
 * Mixes the world's sound sources and engine synths into one stereo stream, pulled by an SDL
 * callback or, on the null device, rendered at the end of each frame into a ring of recent output.
 * Components and voices are kept apart: sync() copies component settings into voices and carries
 * the end of a one-shot back, while mix() works on voices alone. Both run under mutex_, the one
 * lock between the main and the audio thread. A removed component leaves its voice behind to fade
 * out; mix() marks it finished and a later sync() drops it.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSynth.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace dl {

namespace {

constexpr int kChunk = 1024;  // frames mixed per pass; bounds the scratch buffer
// Share of the remaining distance covered per sample, for a 3 ms time constant: at 48 kHz that is
// 144 samples, so about 0.0069 a step and 63% of the way after 3 ms. Jumping straight to a new
// gain would click.
const float kGainGlide = 1.0f - std::exp(-1.0f / (0.003f * AudioMixer::sampleRate));
const float kPitchGlide = 1.0f - std::exp(-1.0f / (0.008f * AudioMixer::sampleRate));
constexpr float kSilent = 1e-3f;  // -60 dB: a fade is over

// NaN and infinities give the lower bound, so a broken volume means silence instead of spreading
// through the mix.
float clampFinite(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

// Untouched below the knee, then bent smoothly towards 1 (same slope at the knee).
float softLimit(float x) {
    // An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95; however loud the sum, the result
    // doesn't pass 1. A non-finite sample becomes 0.
    constexpr float knee = 0.8f, room = 1.0f - knee;
    if (!std::isfinite(x)) return 0;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

// Cubic between x0 (t = 0) and x1 (t = 1); the outer two samples set the slopes at the ends, so
// neighbouring segments join without a kink.
float hermite(float xm1, float x0, float x1, float x2, float t) {
    const float c1 = 0.5f * (x1 - xm1);
    const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

}  // namespace

// The audio side of one component. Fields are written under the mixer's lock by sync() and
// read by mix(); nothing here points back at a component.
struct AudioMixer::Voice {
    virtual ~Voice() = default;
    // Adds frames of interleaved stereo into out; scratch holds kChunk floats.
    virtual void mixInto(float* out, int frames, float* scratch) = 0;
    virtual bool silent() const = 0;
    bool released = false;  // its component has gone: fade out, then go
    bool finished = false;  // released and silent: sync() drops it
};

namespace {

struct SourceVoice final : AudioMixer::Voice {
    // from the component
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    bool wanted = false;  // the component wants it playing
    // playback
    std::uint32_t started = 0;  // the component's play count this playback began at
    // Stays true after wanted drops, until the fade-out is over.
    bool playing = false;
    bool ended = false;  // a one-shot ran off its end
    const AudioClip* playingClip = nullptr;
    double position = 0;
    float pitchNow = 1, gainNow = 0;

    bool silent() const override { return !playing; }

    // Interpolation reads one frame before and two after the position, so indexes can fall outside
    // the clip. A loop wraps them, in 100 frames -1 becomes 99 and 101 becomes 1, which keeps the
    // seam smooth; a one-shot reads silence there.
    float at(const AudioClip& c, long frame, int channel) const {
        const long n = c.frames();
        if (frame < 0 || frame >= n) {
            if (!loop) return 0;
            frame = ((frame % n) + n) % n;
        }
        return c.samples()[static_cast<std::size_t>(frame * c.channels() + channel)];
    }

    void mixInto(float* out, int frames, float*) override {
        if (!playing) return;
        const AudioClip* c = clip.get();
        // With nothing to play, the playback counts as ended, and the next sync() clears the
        // component's playing flag.
        if (!c || c->frames() == 0) {
            playing = false;
            ended = true;
            return;
        }
        // A clip swapped during playback starts from its beginning, as the old position may lie
        // past its end.
        if (c != playingClip) {
            playingClip = c;
            position = 0;
        }
        // A pitch near 0 fades the sound out but doesn't end it: the stop test below also asks for
        // a stop or a release, so raising the pitch brings it back.
        const bool audible = wanted && !released && pitch > 0.001f;
        const float gainTarget = audible ? volume : 0.0f;
        // Clip frames per output frame at pitch 1: a 24 kHz clip advances by 0.5, and by 1 at
        // pitch 2.
        const double rateRatio = static_cast<double>(c->sampleRate()) / AudioMixer::sampleRate;
        const double length = c->frames();
        const int stereo = c->channels() == 2 ? 1 : 0;
        for (int i = 0; i < frames; ++i) {
            gainNow += (gainTarget - gainNow) * kGainGlide;
            pitchNow += (pitch - pitchNow) * kPitchGlide;
            const long f = truncToInt(position);
            const float t = static_cast<float>(position - static_cast<double>(f));
            const float l = hermite(at(*c, f - 1, 0), at(*c, f, 0), at(*c, f + 1, 0), at(*c, f + 2, 0), t);
            const float r = stereo ? hermite(at(*c, f - 1, 1), at(*c, f, 1), at(*c, f + 1, 1), at(*c, f + 2, 1), t) : l;
            out[2 * i] += l * gainNow;
            out[2 * i + 1] += r * gainNow;
            position += pitchNow * rateRatio;
            if (position >= length) {
                if (!loop) {
                    playing = false;
                    ended = true;
                    return;
                }
                // Keeps the overshoot, so 100.4 in a 100-frame loop goes on at 0.4 and the loop
                // doesn't drift.
                position = std::fmod(position, length);
            }
        }
        if (!audible && gainNow < kSilent && (!wanted || released)) {
            playing = false;  // a stop has faded out
            position = 0;
        }
    }
};

struct SynthVoice final : AudioMixer::Voice {
    explicit SynthVoice(const EngineSynth& s) : engine(s.seed) {
        engine.setInputs(s.inputs());
        engine.jumpToInputs();
    }
    EngineVoice engine;
    float groupGain = 1;  // its group's volume, from the main thread
    float gainNow = 0;

    // Unlike a source, an engine is silent only once released; at group volume 0 it is still
    // rendered, so its synthesis keeps running behind the mute.
    bool silent() const override { return released && gainNow < kSilent; }

    void mixInto(float* out, int frames, float* scratch) override {
        if (released && gainNow < kSilent) return;
        // The engine renders mono into scratch, so frames must not exceed kChunk; mix() sees to
        // that.
        engine.render(scratch, frames);
        const float target = released ? 0.0f : groupGain;
        for (int i = 0; i < frames; ++i) {
            gainNow += (target - gainNow) * kGainGlide;
            out[2 * i] += scratch[i] * gainNow;
            out[2 * i + 1] += scratch[i] * gainNow;
        }
    }
};

// Runs under the mixer's lock. playingFlag is the component's own flag, passed by reference so
// that an ended one-shot can clear it.
void syncSource(AudioSource& s, SourceVoice& v, bool& playingFlag, std::uint32_t playCount, float groupGain) {
    v.clip = s.clip;
    v.loop = s.loop;
    v.pitch = clampFinite(s.pitch, 0, 10);
    v.volume = s.mute ? 0.0f : clampFinite(s.volume, 0, 1) * groupGain;
    // A changed play count means a new start, so playing again during playback restarts the clip,
    // which the flag alone couldn't show.
    if (playingFlag && playCount != v.started) {
        v.started = playCount;
        v.playing = true;
        v.ended = false;
        v.position = 0;
        v.playingClip = v.clip.get();
        // Starts at the wanted pitch, otherwise the sound would slide up or down from the previous
        // playback's.
        v.pitchNow = v.pitch;
        v.gainNow = 0;  // a 3 ms fade-in; a clip that starts loud still starts clean
    }
    v.wanted = playingFlag;
    // A new start above has already reset ended, so the end of an earlier playback can't cancel
    // it.
    if (v.ended && v.started == playCount) playingFlag = false;
}

}  // namespace

// The first call settles the device; later ones return that mixer whatever they ask for.
AudioMixer& AudioMixer::install(World& world, AudioDeviceKind device) {
    if (AudioMixer* existing = world.service<AudioMixer>()) return *existing;
    return *world.ownService(std::make_unique<AudioMixer>(world, device));
}

// Creates a null-device mixer when there is none, so a sound card has to be asked for through
// install() before anything calls this.
AudioMixer& AudioMixer::of(World& world) {
    if (AudioMixer* existing = world.service<AudioMixer>()) return *existing;
    return install(world, AudioDeviceKind::Null);
}

AudioMixer::AudioMixer(World& world, AudioDeviceKind device) : world_(world), scratch_(kChunk) {
    world_.addSystem(this);
    if (device == AudioDeviceKind::Sdl && openSdl()) device_ = AudioDeviceKind::Sdl;
    // One second of stereo, 96000 floats, for recent(). With a sound card the ring is not filled
    // in.
    if (device_ == AudioDeviceKind::Null) history_.assign(static_cast<std::size_t>(sampleRate * channels), 0.0f);
    // Picks up components that were enabled before the mixer existed.
    for (AudioSource* s : world_.findObjectsOfType<AudioSource>())
        if (s->isActiveAndEnabled()) add(*s);
    for (EngineSynth* s : world_.findObjectsOfType<EngineSynth>())
        if (s->isActiveAndEnabled()) add(*s);
}

AudioMixer::~AudioMixer() {
    // First, because the callback uses the voices and the lock; after it returns no audio thread
    // can touch this object.
    closeSdl();
    world_.removeSystem(this);
    if (world_.service<AudioMixer>() == this) world_.setService<AudioMixer>(nullptr);
    // The components may live longer, and must not call back into a destroyed mixer.
    for (auto& e : sources_) e.component->mixer_ = nullptr;
    for (auto& e : synths_) e.component->mixer_ = nullptr;
}

bool AudioMixer::openSdl() {
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = channels;
        // 512 frames are about 10.7 ms of sound per callback.
        want.samples = 512;
        want.callback = &AudioMixer::sdlCallback;
        want.userdata = this;
        // No allowed changes: SDL converts to whatever the card wants, we always mix 48 kHz stereo.
        sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (sdlDevice_ == 0) {
            reason = SDL_GetError();
            // Balances the successful SDL_InitSubSystem, since closeSdl() returns early without a
            // device.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (sdlDevice_ == 0) {
        log::warning("audio: no sound device (" + reason + "), running silent on the null device");
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    log::info(std::string("audio: ") + (driver ? driver : "?") + " device open, 48000 Hz stereo");
    // SDL opens devices paused; from here the callback may run at any moment, even while the
    // constructor is still adding components.
    SDL_PauseAudioDevice(sdlDevice_, 0);
    return true;
}

void AudioMixer::closeSdl() {
    if (sdlDevice_ == 0) return;
    SDL_CloseAudioDevice(sdlDevice_);  // waits for a callback in flight
    sdlDevice_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::sdlCallback(void* self, unsigned char* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(self);
    std::lock_guard lock(mixer->mutex_);
    // A frame is two floats, 8 bytes, so 4096 bytes are 512 frames.
    mixer->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * channels));
}

// Only stored here; the audio side glides to it after the next sync().
void AudioMixer::setMasterVolume(float volume) { master_ = clampFinite(volume, 0, 1); }

void AudioMixer::setGroupVolume(SoundGroup group, float volume) {
    groups_[static_cast<std::size_t>(group)] = clampFinite(volume, 0, 1);
}

// The caller must hold mutex_. Work goes in passes of at most kChunk, so 2500 frames become 1024,
// 1024 and 452.
void AudioMixer::mix(float* out, int frames) {
    // Voices add to the buffer, so it has to start from zero.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    for (int done = 0; done < frames; done += kChunk) {
        const int n = std::min(kChunk, frames - done);
        float* chunk = out + static_cast<std::ptrdiff_t>(done) * channels;
        // Once a pause has faded out the voices aren't advanced, so they resume where they
        // stopped. Until then they keep playing under the falling master gain.
        if (holding_ && masterNow_ == 0) continue;
        for (auto& v : voices_) {
            if (v->finished) continue;
            v->mixInto(chunk, n, scratch_.data());
            if (v->released && v->silent()) v->finished = true;
        }
        for (int i = 0; i < n; ++i) {
            masterNow_ += (masterTarget_ - masterNow_) * kGainGlide;
            // The glide only creeps closer to its target; snapping the last bit lets a pause reach
            // the exact 0 tested above.
            if (std::fabs(masterTarget_ - masterNow_) < 1e-5f) masterNow_ = masterTarget_;
            chunk[2 * i] = softLimit(chunk[2 * i] * masterNow_);
            chunk[2 * i + 1] = softLimit(chunk[2 * i + 1] * masterNow_);
        }
    }
    rendered_ += static_cast<std::uint64_t>(frames);
}

// Takes the lock itself, so callers must not hold it. Setting changes made between two calls reach
// the audio side together.
void AudioMixer::sync() {
    std::vector<std::shared_ptr<Voice>> gone;  // freed outside the lock, off the audio thread
    {
        std::lock_guard lock(mutex_);
        for (auto& e : sources_)
            syncSource(*e.component, static_cast<SourceVoice&>(*e.voice), e.component->playing_,
                       e.component->playCount_, groupVolume(e.component->group));
        for (auto& e : synths_) {
            auto& voice = static_cast<SynthVoice&>(*e.voice);
            voice.engine.setInputs(e.component->inputs());
            voice.groupGain = groupVolume(e.component->group);
        }
        masterTarget_ = paused_ ? 0.0f : master_;
        holding_ = paused_;
        // Finished voices move to the back in one pass, then into gone, so the erase under the
        // lock frees no voice.
        auto keep = std::stable_partition(voices_.begin(), voices_.end(), [](auto& v) { return !v->finished; });
        gone.assign(std::make_move_iterator(keep), std::make_move_iterator(voices_.end()));
        voices_.erase(keep, voices_.end());
    }
}

void AudioMixer::render(float* out, int frames) {
    if (frames <= 0) return;
    sync();
    {
        std::lock_guard lock(mutex_);
        mix(out, frames);
    }
    sync();  // a one-shot that just ended reads as stopped at once
}

std::vector<float> AudioMixer::render(int frames) {
    // A negative count gives an empty result, and the call below then returns without even a
    // sync().
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * channels);
    render(out.data(), frames);
    return out;
}

void AudioMixer::endFrame(World& world) {
    sync();
    // With a sound card the callback asks for samples at its own pace.
    if (device_ != AudioDeviceKind::Null) return;
    // Carries the fraction of a frame over: at 144 frames a second each tick is worth 333.33
    // samples, so 333 are rendered and 0.33 waits.
    pendingFrames_ += static_cast<double>(world.time().unscaledDeltaTime) * sampleRate;
    // At most one second per call. After a 3-second stall 48000 frames are rendered and the other
    // 96000 are cut to 1, so no backlog builds up.
    const int frames = std::min(static_cast<int>(pendingFrames_), sampleRate);
    pendingFrames_ = std::min(pendingFrames_ - frames, 1.0);
    if (frames <= 0) return;
    {
        std::lock_guard lock(mutex_);
        const std::size_t ring = history_.size();
        frameBlock_.resize(static_cast<std::size_t>(kChunk) * channels);
        for (int done = 0; done < frames; done += kChunk) {
            const int n = std::min(kChunk, frames - done);
            mix(frameBlock_.data(), n);
            for (int i = 0; i < n * channels; ++i) {
                history_[historyWrite_] = frameBlock_[static_cast<std::size_t>(i)];
                historyWrite_ = (historyWrite_ + 1) % ring;
            }
        }
    }
    sync();
}

// Returns the newest samples, oldest first, at most what the ring holds. historyWrite_ is the next
// slot to write: at 10, a request for 2 frames (4 samples) reads slots 6 to 9. An empty ring gives
// an empty result before any modulo by zero.
std::vector<float> AudioMixer::recent(int frames) const {
    std::lock_guard lock(mutex_);
    const std::size_t ring = history_.size();
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(frames, 0)) * channels, ring);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = history_[(historyWrite_ + ring - n + i) % ring];
    return out;
}

// A component belongs to one mixer at a time, so it leaves its old one first, before this lock is
// taken. The voice is then shared by the entry, which sync() uses, and voices_, which mix() uses.
template <class T>
void AudioMixer::join(std::vector<Entry<T>>& entries, T& component, std::shared_ptr<Voice> voice) {
    if (component.mixer_) component.mixer_->remove(component);
    component.mixer_ = this;
    std::lock_guard lock(mutex_);
    entries.push_back({&component, voice});
    voices_.push_back(std::move(voice));
}

// The search needs no lock because mix() never looks at the entries. Erasing the entry ends the
// link to the component at once, while voices_ keeps the voice alive for its fade.
template <class T>
void AudioMixer::leave(std::vector<Entry<T>>& entries, T& component) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.component == &component; });
    if (it != entries.end()) {
        std::lock_guard lock(mutex_);
        it->voice->released = true;  // fades out on the audio side, then sync() drops it
        entries.erase(it);
    }
    if (component.mixer_ == this) component.mixer_ = nullptr;
}

void AudioMixer::add(AudioSource& source) {
    // Adding twice changes nothing. A fresh voice begins at play count 0, so a component already
    // playing with a higher count starts from the clip's beginning at the next sync().
    if (source.mixer_ != this) join(sources_, source, std::make_shared<SourceVoice>());
}
void AudioMixer::remove(AudioSource& source) { leave(sources_, source); }
void AudioMixer::add(EngineSynth& synth) {
    if (synth.mixer_ == this) return;
    // Built before join() takes the lock, so the audio thread doesn't wait for the engine's setup.
    auto voice = std::make_shared<SynthVoice>(synth);
    voice->groupGain = groupVolume(synth.group);  // a muted group stays silent before the next sync too
    join(synths_, synth, std::move(voice));
}
void AudioMixer::remove(EngineSynth& synth) { leave(synths_, synth); }

}  // namespace dl
