/*
 * Synthesises one mono engine sound sample by sample. setInputs() stores cleaned targets; every 16
 * samples updateControls() glides the state towards them and derives the settings render() reads.
 * In render(), a phase runs from 0 to 1 per firing; its wrap calls onFiring(), which draws the
 * random character of the coming pulse. The pulse and any pop pass through a feedback pipe, two
 * filters and a saturator, then intake, tick and whine noise join before the gain and DC blocker.
 * One generator feeds all randomness, so the order of noise() calls shapes the output for a given
 * seed.
 */
#include "platform/audio/EngineVoice.h"

#include <algorithm>
#include <cmath>

namespace dl {

namespace {

constexpr float kRate = EngineVoice::sampleRate;
constexpr float kPi = 3.14159265358979f;
constexpr int kControlBlock = 16;  // samples between updates of the derived settings
// Stays a power of two because render() wraps pipe indices with a bit mask.
constexpr int kPipeSize = 512;     // longest pipe delay we model, in samples (a power of two)

// One-pole glide coefficient per control block for a time constant in seconds.
float blockGlide(float seconds) { return 1.0f - std::exp(-kControlBlock / (seconds * kRate)); }
// Per-sample factor that lets an envelope fall to 1/e in the given time.
float sampleDecay(float seconds) { return std::exp(-1.0f / (seconds * kRate)); }

const float kRpmGlide = blockGlide(0.04f);
const float kOpenGlide = blockGlide(0.03f);
const float kCloseGlide = blockGlide(0.12f);
const float kVolumeGlide = blockGlide(0.02f);
const float kShapeGlide = blockGlide(0.06f);  // stroke and cylinder count
const float kPopDecay = sampleDecay(0.004f);
const float kTickDecay = sampleDecay(0.0012f);
constexpr float kOverrunSeconds = 2.5f;

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float bump(float s) {  // 0 at both ends with zero slope, 1 in the middle
    const float v = std::sin(kPi * s);
    return v * v;
}
float window(float x, float start, float end) {
    return x > start && x < end ? bump((x - start) / (end - start)) : 0.0f;
}

}  // namespace

// A four-stroke twin at 6000 rpm gives 6000 / 60 * 0.5 * 2 = 100 pulses a second.
float firingFrequency(float rpm, EngineStroke stroke, int cylinders) {
    const float perTurn = stroke == EngineStroke::Four ? 0.5f : 1.0f;
    return std::max(rpm, 0.0f) / 60.0f * perTurn * static_cast<float>(std::clamp(cylinders, 1, 4));
}

// The clamp keeps the tangent finite and positive, short of half the sample rate. Only
// coefficients change and the integrator states stay, so retuning while sound runs does not
// restart the filter.
void EngineVoice::Svf::set(float hz, float q) {
    const float g = std::tan(kPi * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate);
    const float k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void EngineVoice::Svf::run(float x, float& lp, float& bp) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    lp = v2;
    bp = v1;
}

// The xorshift generator would stay at zero forever from a zero seed, hence the 1.
EngineVoice::EngineVoice(std::uint32_t seed, bool steadyTiming)
    : pipe_(kPipeSize, 0.0f), rng_(seed ? seed : 1u), steadyTiming_(steadyTiming) {
    jumpToInputs();
}

void EngineVoice::setInputs(const EngineInputs& in) {
    EngineInputs clean;
    // A NaN would pass straight through std::clamp and then stick in the glided values, so
    // non-finite input is replaced first.
    clean.rpm = std::clamp(finiteOr(in.rpm, 0), 0.0f, 20000.0f);
    clean.throttle = clamp01(finiteOr(in.throttle, 0));
    clean.volume = clamp01(finiteOr(in.volume, 0));
    clean.stroke = in.stroke;
    clean.cylinders = std::clamp(in.cylinders, 1, 4);
    const bool open = clean.throttle > 0.5f;
    // Only the change from open to shut starts the countdown, so repeated calls with a shut
    // throttle do not renew it.
    if (lastThrottleOpen_ && !open) overrun_ = kOverrunSeconds;
    if (open) overrun_ = 0;
    lastThrottleOpen_ = open;
    target_ = clean;
}

void EngineVoice::jumpToInputs() {
    rpm_ = target_.rpm;
    throttle_ = target_.throttle;
    volume_ = target_.volume;
    twoStroke_ = target_.stroke == EngineStroke::Two ? 1.0f : 0.0f;
    cylinders_ = static_cast<float>(target_.cylinders);
    // With the glided values already on target, this only derives the settings. Pipe delay and
    // gain still move by just a step in there, so they are snapped afterwards.
    updateControls();
    pipeDelay_ = pipeDelayTarget_;
    gain_ = gainTarget_;
    gainStep_ = 0;
    controlCountdown_ = kControlBlock;
}

void EngineVoice::resetState() {
    std::fill(pipe_.begin(), pipe_.end(), 0.0f);
    pipeDamp_ = dcIn_ = dcOut_ = 0;
    popEnv_ = tickEnv_ = 0;
    body_.reset();
    tone_.reset();
    intake_.reset();
    tick_.reset();
    whine_.reset();
}

float EngineVoice::noise() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Scales the 32-bit state to -1..1.
    return static_cast<float>(rng_) * (2.0f / 4294967296.0f) - 1.0f;
}

// Three uniform values of variance 1/3 add up to variance 1, and the result never goes beyond
// -3..3.
float EngineVoice::gauss() { return noise() + noise() + noise(); }  // sd 1

void EngineVoice::updateControls() {
    const float openGlide = target_.throttle > throttle_ ? kOpenGlide : kCloseGlide;
    rpm_ += (target_.rpm - rpm_) * kRpmGlide;
    throttle_ += (target_.throttle - throttle_) * openGlide;
    volume_ += (target_.volume - volume_) * kVolumeGlide;
    // Stroke is held as a 0..1 blend and cylinders as a fraction, so a change morphs the sound
    // instead of switching it.
    twoStroke_ += ((target_.stroke == EngineStroke::Two ? 1.0f : 0.0f) - twoStroke_) * kShapeGlide;
    cylinders_ += (static_cast<float>(target_.cylinders) - cylinders_) * kShapeGlide;
    overrun_ = std::max(0.0f, overrun_ - kControlBlock / kRate);

    const float r = clamp01(rpm_ / 10000.0f);
    const float load = throttle_;
    const float two = twoStroke_;

    // A four-stroke fires every other turn of the crank, a two-stroke every turn.
    fireStep_ = rpm_ / 60.0f * lerp(0.5f, 1.0f, two) * cylinders_ / kRate;
    // The blowdown is over in a few milliseconds even when the valve stays open far longer.
    exhaustWidth_ = std::max(1e-3f,
                             std::min({0.95f, lerp(0.34f, 0.5f, two) * cylinders_, 0.0075f * fireStep_ * kRate}));
    intakeStart_ = lerp(0.40f, 0.55f, two);
    intakeEnd_ = lerp(0.75f, 0.92f, two);

    // A two-stroke "on the pipe": the expansion chamber wakes up high in the rev range.
    const float band = two * smoothstep(5500, 8500, rpm_) * load;
    const float bright = clamp01(0.12f + 0.55f * load + 0.3f * r * (0.4f + 0.6f * load) + 0.25f * band);

    // A brighter setting shortens the onset from 2.2 ms towards 0.7 ms, which puts more high
    // frequencies into the pulse.
    onsetSamples_ = kRate * lerp(0.0022f, 0.0007f, bright);
    onsetGain_ = lerp(0.3f, 2.4f, load) * (0.6f + 0.6f * r) * (1 + 0.5f * band);
    humpGain_ = lerp(0.6f, 1.0f, load) * (1 - 0.35f * r);
    rasp_ = lerp(0.08f, 0.6f, load) * (0.5f + 0.5f * r) + 0.25f * two * load;
    intakeGain_ = (0.05f + 0.25f * load) * (0.3f + 0.7f * r);
    tickGain_ = (1 - two) * 0.06f * (0.6f + 0.4f * r);
    whineGain_ = 0.03f * r * r;
    drive_ = lerp(0.5f, 1.1f, load) + 0.4f * band;

    pipeDelayTarget_ = lerp(175.0f, 118.0f, two);
    pipeDelay_ += (pipeDelayTarget_ - pipeDelay_) * kShapeGlide;
    // Negative for the inverted reflection; its size is at most 0.6, so the pipe loop dies away.
    pipeFeedback_ = -lerp(0.45f, 0.6f, two) * (0.85f + 0.15f * load);
    bodyGain_ = lerp(1.2f, 0.7f, two) * (1 - 0.5f * r);

    tone_.set(lerp(lerp(900, 4200, bright), lerp(1200, 5200, bright), two), 0.75f);
    body_.set(lerp(95, 150, two), lerp(1.8f, 1.3f, two));
    intake_.set(lerp(1100, 1700, two), 1.4f);
    tick_.set(4200, 3);
    whine_.set(2600 + 1800 * r, 2);

    // Silent up to 80 rpm and at full level from 350 rpm, so a stopping engine fades out.
    const float running = smoothstep(80, 350, rpm_);
    gainTarget_ = 0.7f * (0.55f + 0.45f * load) * (1 + 0.2f * band) * volume_ * running;
    // Spread over the 16 samples until the next update, so the gain lands on its target without
    // steps.
    gainStep_ = (gainTarget_ - gain_) / kControlBlock;
}

void EngineVoice::onFiring() {
    const float r = clamp01(rpm_ / 10000.0f);
    const float closed = 1 - throttle_;
    sinceFiring_ = 0;

    // No two combustions alike, least of all at idle.
    const float spread = lerp(0.10f, 0.035f, r) * (1 + 0.4f * closed);
    pulseAmp_ = std::max(0.2f, 1 + spread * gauss());

    // A light, unloaded two-stroke skips firings: the ring-ding at idle.
    const float misfire = twoStroke_ * closed * closed * 0.22f * (1 - smoothstep(1500, 5500, rpm_));
    // On a shut two-stroke below 1500 rpm the chance is 0.22, so roughly one firing in five drops
    // to 12% strength.
    if ((noise() + 1) * 0.5f < misfire) pulseAmp_ *= 0.12f;

    // Holds for the whole coming cycle, since render() scales each phase step by it.
    if (!steadyTiming_) timingFactor_ = std::clamp(1 + lerp(0.012f, 0.002f, r) * gauss(), 0.95f, 1.05f);

    // Overrun: unburnt mixture lights in the hot pipe just after the throttle shuts at speed.
    if (overrun_ > 0 && throttle_ < 0.25f && popDelay_ < 0 && popEnv_ < 0.05f && fireStep_ > 0) {
        // The chance peaks at 0.35 for a four-stroke above 6000 rpm and fades with the countdown:
        // 1.25 s after closing it is halved to 0.175. The pop then waits 0.15 to 0.5 of a firing
        // cycle.
        const float p = 0.35f * smoothstep(2600, 6000, rpm_) * (overrun_ / kOverrunSeconds) * (1 - 0.6f * twoStroke_);
        if ((noise() + 1) * 0.5f < p) {
            // Capped: at a crawl the step is so small the delay would not fit an int.
            popDelay_ = static_cast<int>(std::min((0.15f + 0.35f * (noise() + 1) * 0.5f) / fireStep_, 1e6f));
            popAmp_ = 0.6f + 0.6f * (noise() + 1);
        }
    }
}

void EngineVoice::render(float* out, int frames) {
    constexpr int mask = kPipeSize - 1;
    const float popOnsetSamples = 0.0006f * kRate;
    for (int i = 0; i < frames; ++i) {
        if (--controlCountdown_ <= 0) {
            updateControls();
            controlCountdown_ = kControlBlock;
        }
        const float before = phase_;
        phase_ += fireStep_ * timingFactor_;
        ++sinceFiring_;
        ++sincePop_;
        if (phase_ >= 1) {
            // Keeps the fraction past 1, so pulses are not rounded to whole samples and the pitch
            // does not drift.
            phase_ -= std::floor(phase_);
            onFiring();
        }

        // The exhaust pulse: a blowdown hump over the open exhaust, led by a sharp onset.
        const float n = noise();
        const float t = phase_ / exhaustWidth_;
        // The factor scales the peak, at t = 0.4, to 1: 0.4² * 0.6³ = 0.03456, and 1 / 0.03456 is
        // about 28.935.
        const float hump = t < 1 ? t * t * (1 - t) * (1 - t) * (1 - t) * 28.935f : 0.0f;
        const float onset = sinceFiring_ < onsetSamples_ ? bump(sinceFiring_ / onsetSamples_) : 0.0f;
        float e = pulseAmp_ * (humpGain_ * hump * (1 + rasp_ * n) + onsetGain_ * onset);

        // -1 means no pop is waiting; the pop starts on the sample where the countdown drops below
        // zero.
        if (popDelay_ >= 0 && --popDelay_ < 0) {
            sincePop_ = 0;
            popEnv_ = popAmp_;
        }
        if (popEnv_ > 1e-4f) {
            const float popOnset = sincePop_ < popOnsetSamples ? bump(sincePop_ / popOnsetSamples) : 0.0f;
            e += popEnv_ * (0.9f * popOnset + 0.5f * n);
            popEnv_ *= kPopDecay;
        }

        // Header pipe: reflections from the open end come back inverted and duller.
        const float readAt = static_cast<float>(pipeWrite_) - pipeDelay_;
        // Early in the ring this is negative, and floor with the mask still wraps it properly:
        // -165 becomes 347.
        const int r0 = static_cast<int>(std::floor(readAt));
        const float frac = readAt - static_cast<float>(r0);
        const float delayed = pipe_[r0 & mask] + (pipe_[(r0 + 1) & mask] - pipe_[r0 & mask]) * frac;
        pipeDamp_ += (delayed - pipeDamp_) * 0.45f;
        const float pipeOut = e + pipeFeedback_ * pipeDamp_;
        pipe_[pipeWrite_] = pipeOut;
        pipeWrite_ = (pipeWrite_ + 1) & mask;

        // Muffler: the tone low-pass and the body's low boom, then the bark of a loaded engine.
        float lp, bp, bodyLp, bodyBp;
        tone_.run(pipeOut, lp, bp);
        body_.run(pipeOut, bodyLp, bodyBp);
        // Dividing by the drive keeps quiet signals at about their own level, so more drive adds
        // saturation rather than loudness.
        const float exhaust = std::tanh(drive_ * (lp + bodyGain_ * bodyBp)) / drive_;

        float unused, intake, tick, whine;
        intake_.run(noise(), unused, intake);
        intake *= intakeGain_ * window(phase_, intakeStart_, intakeEnd_);
        // Two ticks per cycle, triggered by crossing a phase mark. The wrap from near 1 to near 0
        // crosses neither.
        if ((before < 0.42f && phase_ >= 0.42f) || (before < 0.9f && phase_ >= 0.9f)) tickEnv_ = 1;
        tick_.run(n, unused, tick);
        tick *= tickGain_ * tickEnv_;
        tickEnv_ *= kTickDecay;
        whine_.run(noise(), unused, whine);
        whine *= whineGain_;

        gain_ += gainStep_;
        const float y = (exhaust + intake + tick + whine) * gain_;
        // The 0.9967 feedback puts the cutoff near 25 Hz.
        const float hp = y - dcIn_ + 0.9967f * dcOut_;  // DC blocker: the pulses all push one way
        dcIn_ = y;
        dcOut_ = hp;
        out[i] = hp;
    }
    // The filters feed on their own past, so one non-finite value would never leave them. Clearing
    // the state costs one silent block, and the next one starts afresh.
    if (!std::isfinite(dcOut_) || !std::isfinite(tone_.ic1) || !std::isfinite(body_.ic1) || !std::isfinite(pipeDamp_)) {
        resetState();
        std::fill(out, out + frames, 0.0f);
    }
}

}  // namespace dl
