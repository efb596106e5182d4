#pragma once
// A sound player on a node: plays its clip, once or looping, at a pitch (playback rate) and a
// volume the game may change every frame; the mixer glides to new values, so per-frame changes
// never zipper. It plays while its node is active and it is enabled; disabling it stops it.
// Limits: 2D only (no position, distance or panning); pitch 0 holds the clip silent where it
// is; pitch is kept within 0..10 and volume within 0..1 when mixed. Without an AudioMixer in
// the World it keeps its fields and play state but nothing is heard and one-shots never end.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundGroup.h"
#include "platform/engine/Behaviour.h"

namespace dl {

class AudioMixer;

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    bool mute = false;
    SoundGroup group = SoundGroup::Effects;  // its volume scales this one's
    bool playOnAwake = true;                 // starts playing each time it becomes active and enabled

    // From the start of the clip (again, if it was playing).
    void play();
    // Fades out over a few milliseconds; a later play() starts from the beginning.
    void stop();
    // True from play() until stop(), disabling, or a one-shot reaching its end (as mixed).
    bool isPlaying() const { return playing_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    bool playing_ = false;
    std::uint32_t playCount_ = 0;  // each play() restarts the clip once
};

}  // namespace dl
