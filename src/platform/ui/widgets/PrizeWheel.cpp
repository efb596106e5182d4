/*
 * Runs a spin whose result is fixed before the wheel moves. spin() draws the slice and the exact
 * number of degrees to turn; frameTick() then covers them, first by speed, then along an easing
 * curve. Both go through advance(), which keeps the travelled distance, the drawn angle and the
 * ticks in step. The phase decides which part of frameTick() runs, and finishedSpin() reports the
 * win at the end.
 */
#include "platform/ui/widgets/PrizeWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

namespace {
// fmod keeps the sign of its input, so -30 needs the added turn to become 330.
double wrap(double degrees) {
    const double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}
// Where in its slice the wheel stops, as a fraction of the slice off its centre: never on an edge,
// so the pointer reads the chosen slice beyond doubt.
constexpr float kStopSpread = 0.35f;
}  // namespace

int PrizeWheel::sliceAt(float angle) const {
    if (slices.empty()) return -1;
    const double width = 360.0 / static_cast<double>(slices.size());
    const int i = static_cast<int>(wrap(-static_cast<double>(angle)) / width);
    // Rounding can bring the quotient up to the slice count itself, hence the cap at the last
    // index.
    return std::min(i, static_cast<int>(slices.size()) - 1);
}

int PrizeWheel::chooseSlice(Random& random) const {
    long total = 0;
    for (const WheelSlice& s : slices) total += std::max(s.chance, 0);
    if (total <= 0 || total > 0x7fffffff) return -1;
    // With chances 1, 0 and 3 the total is 4: a pick of 0 lands on slice 0, and 1 to 3 land on
    // slice 2.
    int pick = random.range(0, static_cast<int>(total));
    for (std::size_t i = 0; i < slices.size(); ++i) {
        pick -= std::max(slices[i].chance, 0);
        if (pick < 0) return static_cast<int>(i);
    }
    return -1;
}

bool PrizeWheel::spin() {
    if (phase_ != Phase::Idle || !hasWorld()) return false;
    const int chosen = chooseSlice(world().random());
    if (chosen < 0) {
        log::warning(describe() + ": no slice has a chance to win, the wheel does not spin");
        return false;
    }
    winning_ = chosen;
    const double width = 360.0 / static_cast<double>(slices.size());
    const double stopAt = (chosen + 0.5 + world().random().range(-kStopSpread, kStopSpread)) * width;
    // The pointer reads the wheel at minus its rotation.
    total_ = 360.0 * std::max(fullTurns, 1) + wrap(-stopAt - angle_);
    travelled_ = 0;
    easeStart_ = 0;
    speed_ = 0;
    // Set before the first step, so a tick means a slice edge crossed in this spin.
    lastSlice_ = sliceAt(angle_);
    phase_ = Phase::Spinning;
    return true;
}

void PrizeWheel::advance(double degrees) {
    travelled_ += degrees;
    angle_ = static_cast<float>(wrap(angle_ + degrees));
    const int now = sliceAt(angle_);
    // A step that crosses several edges at once ticks once.
    if (now != lastSlice_) {
        lastSlice_ = now;
        onTick.invoke();
    }
}

void PrizeWheel::frameTick() {
    if (phase_ == Phase::Idle) return;
    const float dt = world().time().deltaTime;
    const float top = std::max(maxSpeed, 1.0f);
    if (phase_ == Phase::Spinning) {
        speed_ = accelerateSeconds > 0 ? std::min(top, speed_ + top / accelerateSeconds * dt) : top;
        // Easing from 720 degrees per second over 3 seconds covers 1080 degrees, half of what full
        // speed would, so a total of 1687.5 eases from 607.5.
        const double easeFrom = std::max(total_ - top * std::max(easeOutSeconds, 0.01f) * 0.5, 0.0);
        const double step = static_cast<double>(speed_) * dt;
        if (travelled_ + step < easeFrom) {
            advance(step);
            return;
        }
        // Goes only as far as the easing start, so that the remaining distance is exact.
        advance(easeFrom - travelled_);
        phase_ = Phase::Slowing;
        easeStart_ = travelled_;
        easeLength_ = total_ - travelled_;
        // Even deceleration from the speed it has to rest exactly at the end.
        easeDuration_ = 2 * easeLength_ / std::max(speed_, 1.0f);
        easeTime_ = 0;
        return;
    }
    easeTime_ += dt;
    const double f = std::min(easeTime_ / easeDuration_, 1.0);
    // Only the difference to the distance already travelled is added, so frame steps do not pile
    // up errors. Halfway through the time, three quarters of the distance is done.
    advance(easeStart_ + easeLength_ * (1 - (1 - f) * (1 - f)) - travelled_);
    if (f < 1) return;
    // Idle before the win is reported, so a listener may start the next spin at once.
    phase_ = Phase::Idle;
    speed_ = 0;
    finishedSpin();
}

void PrizeWheel::finishedSpin() {
    const std::string text = winning_ >= 0 && winning_ < static_cast<int>(slices.size())
                                 ? slices[static_cast<std::size_t>(winning_)].text
                                 : std::string();
    log::info(describe() + ": stopped on slice " + std::to_string(winning_) + " \"" + text + "\"");
    onWin.invoke(winning_);
}

}  // namespace dl
