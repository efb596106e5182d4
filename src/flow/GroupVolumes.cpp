/*
 * One table ties each slider to its profile key and mixer group, and the loops here walk it. On
 * activation stored values go to the mixer, then to the sliders; a change sends all three slider
 * values to the mixer and the profile.
 */
#include "flow/GroupVolumes.h"

#include "platform/audio/AudioMixer.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

namespace {
namespace k = profile::keys;

struct Group {
    Ref<Slider> GroupVolumes::*slider;
    const char* field;
    const profile::FloatKey* key;
    SoundGroup group;
};
const Group kGroups[] = {
    {&GroupVolumes::engineVolumeSlider, "engineVolumeSlider", &k::volengine, SoundGroup::Engine},
    {&GroupVolumes::effectsVolumeSlider, "effectsVolumeSlider", &k::voleffects, SoundGroup::Effects},
    {&GroupVolumes::interfaceVolumeSlider, "interfaceVolumeSlider", &k::volui, SoundGroup::Interface},
};
}  // namespace

void applyGroupVolumes(World& world) {
    AudioMixer& mixer = AudioMixer::of(world);
    for (const Group& g : kGroups) mixer.setGroupVolume(g.group, g.key->get(world.profile()));
}

bool GroupVolumes::ready() {
    bool all = true;
    for (const Group& g : kGroups)
        if (!(this->*g.slider)) {
            missing_.report(*this, g.field);
            all = false;
        }
    return all;
}

void GroupVolumes::awake() {
    // Comes before the slider check, so the stored volumes are applied even when a slider is
    // missing.
    applyGroupVolumes(world());
    if (!ready()) return;
    // No notification here: ChangeVolumes stores all three, so running it after the first slider
    // would overwrite stored values not yet shown.
    for (const Group& g : kGroups) (this->*g.slider)->setValueWithoutNotify(g.key->get(world().profile()));
}

void GroupVolumes::ChangeVolumes() {
    if (!ready()) return;
    AudioMixer& mixer = AudioMixer::of(world());
    for (const Group& g : kGroups) {
        const float v = (this->*g.slider)->value();
        mixer.setGroupVolume(g.group, v);
        g.key->set(world().profile(), v);
    }
}

void GroupVolumesStart::awake() { applyGroupVolumes(world()); }

}  // namespace dl
