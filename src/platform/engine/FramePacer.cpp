#include "platform/engine/FramePacer.h"

#include <algorithm>

namespace dl {

void FramePacer::setTargetFrameRate(int framesPerSecond) {
    const int target = std::max(framesPerSecond, 0);
    if (target == target_) return;
    target_ = target;
    period_ = target > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target))
                         : Clock::duration{0};
    started_ = false;
}

FramePacer::Clock::time_point FramePacer::nextFrameStart(Clock::time_point now) {
    if (period_ <= Clock::duration{0}) return now;
    if (!started_ || now - due_ > 2 * period_) {
        // The first frame, or one that ran more than a period past the next one's due time: the
        // next starts at once and the schedule runs from there.
        started_ = true;
        due_ = now;
    } else {
        due_ += period_;
    }
    return std::max(due_, now);
}

}  // namespace dl
