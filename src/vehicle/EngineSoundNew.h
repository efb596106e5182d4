#pragma once
// Feeds the engine-sound synthesiser of the ridden vehicle: engine speed from the body's speed,
// throttle from the throttle button.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"

namespace dl {

class EngineSynth;
class RigidBody;

class EngineSoundNew : public Behaviour {
public:
    Ref<EngineSynth> newsound;
    Ref<RigidBody> Personaje;  // the body whose speed drives the sound

    // Bound to the throttle button's press and release.
    void GasDado() { gs = true; }
    void GasNoDado() { gs = false; }

    void frameTick() override;

    // Idle engine speed, and the rise over a speed readout of 0..120.
    static constexpr float kIdleRpm = 1200;
    static constexpr float kRpmAtReadout120 = 7000;

private:
    bool gs = false;
    float speed = 0;
    MissingReference missing_;
};

}  // namespace dl
