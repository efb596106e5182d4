/*
 * Keeps the stored music volume, the slider and the mixer's master volume in step. SoundManager
 * goes from profile to slider, then from slider to mixer and back to the profile; Soundstart takes
 * the stored value straight to the mixer.
 */
#include "flow/SoundManager.h"

#include "platform/audio/AudioMixer.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void SoundManager::awake() {
    profile::keys::musicVolume.ensure(world().profile());
    // Load must come first: ChangeVolume saves whatever the slider holds, so the other order would
    // overwrite the stored volume.
    Load();
    ChangeVolume();
}

void SoundManager::Load() {
    if (!volumeSlider) return missing_.report(*this, "volumeSlider");
    volumeSlider->setValueWithoutNotify(profile::keys::musicVolume.get(world().profile()));
}

void SoundManager::ChangeVolume() {
    if (!volumeSlider) return missing_.report(*this, "volumeSlider");
    AudioMixer::of(world()).setMasterVolume(volumeSlider->value());
    Save();
}

void SoundManager::Save() {
    if (!volumeSlider) return missing_.report(*this, "volumeSlider");
    profile::keys::musicVolume.set(world().profile(), volumeSlider->value());
}

void Soundstart::awake() {
    volum = profile::keys::musicVolume.ensure(world().profile());
    AudioMixer::of(world()).setMasterVolume(volum);
    world().time().targetFrameRate = kTargetFrameRate;
}

void Soundstart::ChangeVolume() { AudioMixer::of(world()).setMasterVolume(volum); }

}  // namespace dl
