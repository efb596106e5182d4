#pragma once
// The simple engine sound: bends the pitch and volume of the looping engine clip on its object
// with the gear, the position in the gear's speed band and the speed. Given a loop for each
// engine stroke, it plays the one "numstroke" chooses (0 four-stroke, 1 two-stroke), swapped as
// soon as the setting changes; any other value keeps the clip it has.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Curve.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"

namespace dl {

class AudioClip;
class AudioSource;
class AudioMixer;
class MotoController;

class MotoSound : public Behaviour {
public:
    Curve engineRPM;       // pitch contribution by gear progress (gear × 0.1 + ratio)
    float EngineFlow = 1;  // smoothing rate per second of pitch and volume
    std::shared_ptr<const AudioClip> fourStrokeClip, twoStrokeClip;  // both, or the source's own clip stays

    void awake() override;
    void frameTick() override;

    float lastThrottlePitch() const { return prevPitch; }
    MotoController* controller() const { return motoController.get(); }

private:
    Ref<AudioSource> audioSource;
    AudioMixer* mixer = nullptr;
    Ref<MotoController> motoController;
    float prevPitch = 1;  // the clip's own pitch, so the first throttle glides from where the source starts
    MissingReference missing_;
};

}  // namespace dl
