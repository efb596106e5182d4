#pragma once
// Holds a target frame rate without the display's vsync. Each frame is due one period after the
// one before it, not one period after it ended: a sleep that wakes late is taken off the next
// frame's wait instead of adding up, so the rate holds on average with plain sleeps and no spin.
// A frame that overruns by more than a whole period starts the schedule afresh rather than
// rushing frames out to catch up.
#include <chrono>

namespace dl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Frames a second; 0 or below: no cap. A change starts the schedule afresh.
    void setTargetFrameRate(int framesPerSecond);
    int targetFrameRate() const { return target_; }

    // Called when a frame's work is done, with the time then; returns when the next frame should
    // start (never before `now`, and `now` itself when there is no cap). Sleep until it.
    Clock::time_point nextFrameStart(Clock::time_point now);

private:
    int target_ = 0;
    Clock::duration period_{0};
    Clock::time_point due_{};
    bool started_ = false;
};

}  // namespace dl
