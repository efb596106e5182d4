#pragma once
// The engine-sound generator itself, free of any World: a pulse train at the firing frequency
// shaped by a simple exhaust (pipe comb, muffler body resonance, tone low-pass, saturation), with
// intake roar, valve ticks, overrun pops and two-stroke misfires. Every input glides, so a jump
// of engine speed, throttle or stroke never clicks. EngineSynth drives one inside the mixer; the
// engine loop clip is rendered by one offline.
// Limits: one mono voice at 48 kHz; cylinders fire evenly spaced (1 to 4); the tone is modelled,
// not measured from a real engine.
#include <cstdint>
#include <vector>

namespace dl {

enum class EngineStroke { Four, Two };

struct EngineInputs {
    float rpm = 1200;    // crankshaft speed; 0 or less is a stopped engine (silent)
    float throttle = 0;  // 0 closed .. 1 wide open
    EngineStroke stroke = EngineStroke::Four;
    int cylinders = 1;  // 1..4
    float volume = 1;   // 0..1
};

// Firing pulses per second: four-stroke rpm/120 per cylinder, two-stroke rpm/60.
float firingFrequency(float rpm, EngineStroke stroke, int cylinders = 1);

class EngineVoice {
public:
    static constexpr int sampleRate = 48000;

    // steadyTiming leaves out the cycle-to-cycle timing wobble, so a loop of whole cycles lines up.
    explicit EngineVoice(std::uint32_t seed = 0x2545F491u, bool steadyTiming = false);

    // New targets; the voice glides to them (rpm ~40 ms, throttle ~30/120 ms, volume ~20 ms).
    void setInputs(const EngineInputs& inputs);
    // Skips the glide: the next sample is already at the targets (a fresh start).
    void jumpToInputs();
    // Writes frames mono samples, replacing what was there.
    void render(float* out, int frames);

private:
    struct Svf {
        float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
        void set(float hz, float q);
        void run(float x, float& lp, float& bp);
        void reset() { ic1 = ic2 = 0; }
    };

    void updateControls();
    void onFiring();
    float noise();
    float gauss();
    void resetState();

    EngineInputs target_;
    float rpm_ = 0, throttle_ = 0, volume_ = 0, twoStroke_ = 0, cylinders_ = 1;
    // derived every control block
    float fireStep_ = 0, exhaustWidth_ = 0.35f, onsetSamples_ = 48, onsetGain_ = 0, humpGain_ = 0;
    float rasp_ = 0, intakeGain_ = 0, tickGain_ = 0, whineGain_ = 0, drive_ = 1;
    float pipeDelay_ = 180, pipeFeedback_ = -0.5f, pipeDelayTarget_ = 180;
    float bodyGain_ = 0.5f, gain_ = 0, gainTarget_ = 0, gainStep_ = 0;
    float intakeStart_ = 0.4f, intakeEnd_ = 0.75f;
    int controlCountdown_ = 0;

    // the firing cycle
    float phase_ = 0, timingFactor_ = 1, pulseAmp_ = 1;
    int sinceFiring_ = 1 << 20;
    float overrun_ = 0;  // seconds of pop-prone overrun left after closing the throttle
    bool lastThrottleOpen_ = false;
    int popDelay_ = -1, sincePop_ = 1 << 20;
    float popAmp_ = 0, popEnv_ = 0, tickEnv_ = 0;

    // the exhaust and the rest
    std::vector<float> pipe_;
    int pipeWrite_ = 0;
    float pipeDamp_ = 0, dcIn_ = 0, dcOut_ = 0;
    Svf body_, tone_, intake_, tick_, whine_;

    std::uint32_t rng_;
    bool steadyTiming_;
};

}  // namespace dl
