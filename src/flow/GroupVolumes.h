#pragma once
// The engine, effects and interface volumes under the master volume, 0..1 each: three sliders of
// the settings, each heard at once and stored ("volengine", "voleffects", "volui"), and what the
// scenes without them apply on activation. A fresh profile plays every group at full volume.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Slider.h"

namespace dl {

class World;

class GroupVolumes : public Behaviour {
public:
    Ref<Slider> engineVolumeSlider, effectsVolumeSlider, interfaceVolumeSlider;

    // Shows the stored volumes and applies them.
    void awake() override;
    // Bound to each slider's change: applies and stores all three.
    void ChangeVolumes();

private:
    bool ready();
    MissingReference missing_;
};

// The stored group volumes applied where there are no sliders (the rides).
class GroupVolumesStart : public Behaviour {
public:
    void awake() override;
};

// The stored volumes to the World's mixer.
void applyGroupVolumes(World& world);

}  // namespace dl
