/*
 * Registers the synth with the World's mixer on enable, if there is one, and withdraws it on
 * disable, destroy or destruction.
 */
#include "platform/audio/EngineSynth.h"

#include "platform/audio/AudioMixer.h"
#include "platform/engine/World.h"

namespace dl {

EngineSynth::~EngineSynth() {
    if (mixer_) mixer_->remove(*this);
}

void EngineSynth::onEnable() {
    if (AudioMixer* m = world().service<AudioMixer>()) m->add(*this);
}

void EngineSynth::onDisable() {
    if (mixer_) mixer_->remove(*this);
}

void EngineSynth::onDestroy() {
    if (mixer_) mixer_->remove(*this);
}

}  // namespace dl
