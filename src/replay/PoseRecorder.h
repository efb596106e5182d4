#pragma once
// Keeps a ride's poses at 20 Hz in a ring made once: recording allocates nothing per frame. A
// ring as long as the ride makes a file; one of 15 seconds the crash panel's instant replay.
#include <cstddef>
#include <vector>

#include "replay/Recording.h"

namespace dl {
class MotoController;
class Node;
}  // namespace dl

namespace dl::replay {

class PoseRing {
public:
    explicit PoseRing(std::size_t capacity);
    // The oldest frame goes when the ring is full.
    void push(const PoseFrame& f);
    void clear() { head_ = size_ = pushed_ = 0; }
    // Frames pushed since the last clear: frame number n is at(n - (pushed() - size())) while kept.
    std::size_t pushed() const { return pushed_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return frames_.size(); }
    bool empty() const { return size_ == 0; }
    // Oldest first.
    const PoseFrame& at(std::size_t i) const { return frames_[(head_ + i) % frames_.size()]; }
    const PoseFrame& back() const { return at(size_ - 1); }
    // Replaces `out` with the frames, oldest first (allocates only if `out` is short).
    void copyTo(std::vector<PoseFrame>& out) const;

private:
    std::vector<PoseFrame> frames_;
    std::size_t head_ = 0, size_ = 0, pushed_ = 0;
};

// The node of part k (Recording.h's order) of a vehicle; null where it has none.
Node* partNode(MotoController& mc, int k);
// The vehicle's pose now: the body in world space, the parts relative to it.
FramePose capturePose(MotoController& mc);
// Puts the vehicle where a frame says: the root, then each part after the body.
void applyPose(MotoController& mc, const FramePose& pose);

class PoseRecorder {
public:
    explicit PoseRecorder(std::size_t capacity) : ring(capacity) {}
    // After a frame: takes a sample when World time has reached the next 20 Hz mark (the first
    // frame always gives one, and sets the start time).
    void sample(double time, MotoController& mc);
    void restart() {
        ring.clear();
        started_ = false;
    }
    bool started() const { return started_; }
    double startTime() const { return start_; }

    PoseRing ring;

private:
    bool started_ = false;
    double start_ = 0;
    long next_ = 0;  // the next 20 Hz mark of the World's clock
};

}  // namespace dl::replay
