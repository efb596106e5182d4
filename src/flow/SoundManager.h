#pragma once
// The master volume slider of the settings panel: every change is heard at once and stored.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Slider.h"

namespace dl {

class SoundManager : public Behaviour {
public:
    Ref<Slider> volumeSlider;

    void awake() override;
    void ChangeVolume();
    void Load();
    void Save();

private:
    MissingReference missing_;
};

// The stored master volume applied where there is no slider; also sets the frame-rate target.
class Soundstart : public Behaviour {
public:
    static constexpr int kTargetFrameRate = 120;

    void awake() override;
    void ChangeVolume();

private:
    float volum = 1;
};

}  // namespace dl
