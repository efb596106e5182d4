#pragma once
// The World's audio: mixes every playing AudioSource and EngineSynth, each scaled by the volume
// of its sound group, applies the master volume and a soft limiter (output never leaves -1..1;
// below 0.8 it is untouched), and renders interleaved stereo at 48 kHz. A World service and
// system: install() once per World.
//
// Devices: the SDL device pulls from an audio thread; the game's fields are copied to the
// audio side under a lock once per frame (sync() at the end of the frame), so the audio thread
// never touches a component. If SDL cannot open a device (no sound card, CI) the mixer says
// so in one log line and runs on the null device. On the null device nothing plays by itself:
// each World frame mixes its real frame time into a one-second history (so one-shots end and
// tests can listen with recent()), and render() mixes on demand.
// Limits: 2D; no effects beyond the limiter; a component stopped or removed while audible
// fades out over about 20 ms (3 ms time constant).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/SoundGroup.h"
#include "platform/engine/World.h"

namespace dl {

class AudioSource;
class EngineSynth;

enum class AudioDeviceKind { Null, Sdl };

class AudioMixer final : public WorldSystem {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channels = 2;

    // The World's mixer, created (owned by the World) and started on the asked device unless
    // the World has one already. Components already active join it.
    static AudioMixer& install(World& world, AudioDeviceKind device = AudioDeviceKind::Sdl);
    // The World's mixer, installing a null-device one if there is none yet.
    static AudioMixer& of(World& world);

    AudioMixer(World& world, AudioDeviceKind device);  // prefer install()
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The device actually running (Null after a failed SDL open).
    AudioDeviceKind device() const { return device_; }

    void setMasterVolume(float volume);  // kept within 0..1
    float masterVolume() const { return master_; }
    // The volume of one group of sounds, under the master; kept within 0..1, heard from the
    // next frame on with the same glide as a source's own volume.
    void setGroupVolume(SoundGroup group, float volume);
    float groupVolume(SoundGroup group) const { return groups_[static_cast<std::size_t>(group)]; }
    // Paused, the output fades to silence and every sound holds where it is until resumed.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    using WorldSystem::render;  // the frame's render stage, which the mixer leaves alone
    // Copies every component's fields to the mixer and mixes the next frames into out
    // (interleaved stereo). Main thread; meant for the null device and tests, since on the SDL
    // device the audio thread pulls by itself.
    void render(float* out, int frames);
    // The same into a new buffer of frames × channels samples.
    std::vector<float> render(int frames);
    // Null device: the last frames (up to one second) of what the World's frames mixed.
    std::vector<float> recent(int frames) const;
    // Frames mixed so far, by either device.
    std::uint64_t renderedFrames() const { return rendered_.load(); }

    // Copies the components' fields to the audio side. Runs at the end of every World frame.
    void sync();
    void endFrame(World& world) override;

    // Used by the components as they become active and stop being active.
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(EngineSynth& synth);
    void remove(EngineSynth& synth);

    struct Voice;  // the audio side of one component

private:
    bool openSdl();
    void closeSdl();
    void mix(float* out, int frames);  // under the lock
    static void sdlCallback(void* self, unsigned char* stream, int bytes);

    World& world_;
    AudioDeviceKind device_ = AudioDeviceKind::Null;
    std::uint32_t sdlDevice_ = 0;
    float master_ = 1;
    std::array<float, kSoundGroupCount> groups_{1, 1, 1};
    bool paused_ = false;

    template <class T>
    struct Entry {
        T* component;
        std::shared_ptr<Voice> voice;
    };
    template <class T>
    void join(std::vector<Entry<T>>& entries, T& component, std::shared_ptr<Voice> voice);
    template <class T>
    void leave(std::vector<Entry<T>>& entries, T& component);
    std::vector<Entry<AudioSource>> sources_;  // main thread
    std::vector<Entry<EngineSynth>> synths_;   // main thread

    mutable std::mutex mutex_;  // guards everything below
    std::vector<std::shared_ptr<Voice>> voices_;
    float masterTarget_ = 1, masterNow_ = 1;
    bool holding_ = false;  // paused and faded out: the voices stand still
    std::vector<float> scratch_;
    std::vector<float> frameBlock_;
    std::vector<float> history_;  // null device: ring of interleaved frames
    std::size_t historyWrite_ = 0;
    double pendingFrames_ = 0;
    std::atomic<std::uint64_t> rendered_{0};
};

}  // namespace dl
