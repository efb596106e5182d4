#pragma once
// The engine-sound synthesiser: a component that sounds like a motorbike engine running at
// `rpm` with the throttle open or shut, four-stroke or two-stroke. Set its fields every frame;
// the sound glides to them (see EngineVoice for the model). It sounds while its node is active
// and it is enabled, mixed by the World's AudioMixer; with no mixer it is silent.
// Limits: 2D; one voice per component; 1 to 4 evenly firing cylinders.
#include <cstdint>

#include "platform/audio/EngineVoice.h"
#include "platform/audio/SoundGroup.h"
#include "platform/engine/Behaviour.h"

namespace dl {

class AudioMixer;

class EngineSynth : public Behaviour {
public:
    ~EngineSynth() override;

    float rpm = 1200;
    bool throttle = false;
    EngineStroke stroke = EngineStroke::Four;
    int cylinders = 1;
    float volume = 1;                       // 0..1
    SoundGroup group = SoundGroup::Engine;  // its volume scales this one's
    std::uint32_t seed = 0x2545F491u;       // read on activation: bikes with other seeds never fire in step

    // Its fields as the voice takes them, the throttle flag as 0 or 1.
    EngineInputs inputs() const { return {rpm, throttle ? 1.0f : 0.0f, stroke, cylinders, volume}; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace dl
