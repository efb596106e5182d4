/*
 * Joins the mixer on enable and leaves it on disable or destruction; play() and stop() only change
 * fields here, without calling the mixer.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/engine/World.h"

namespace dl {

AudioSource::~AudioSource() {
    if (mixer_) mixer_->remove(*this);
}

void AudioSource::play() {
    playing_ = true;
    ++playCount_;
}

void AudioSource::stop() { playing_ = false; }

void AudioSource::onEnable() {
    if (AudioMixer* m = world().service<AudioMixer>()) m->add(*this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // Cleared so that enabling again without playOnAwake stays silent.
    playing_ = false;
    if (mixer_) mixer_->remove(*this);
}

void AudioSource::onDestroy() {
    if (mixer_) mixer_->remove(*this);
}

}  // namespace dl
