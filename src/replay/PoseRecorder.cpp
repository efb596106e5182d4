/*
 * Samples a vehicle's pose on the World clock's 20 Hz marks, packs it into a PoseFrame and keeps
 * it in a ring of fixed length; applyPose goes the other way and puts a pose back on a vehicle. A
 * sample runs from the mark test through capturePose and the quantising calls to push. Each body
 * rotation is packed against the ring's newest frame, so that has to happen before the push.
 */
#include "replay/PoseRecorder.h"

#include <cmath>

#include "platform/engine/Node.h"
#include "vehicle/CrashPanel.h"
#include "vehicle/MotoController.h"

namespace dl::replay {

PoseRing::PoseRing(std::size_t capacity) : frames_(capacity > 0 ? capacity : 1) {}

void PoseRing::push(const PoseFrame& f) {
    ++pushed_;
    if (size_ < frames_.size()) {
        frames_[(head_ + size_) % frames_.size()] = f;
        ++size_;
        return;
    }
    // The ring is full, so head_ is on the oldest frame: it is overwritten and head_ steps to the
    // next oldest.
    frames_[head_] = f;
    head_ = (head_ + 1) % frames_.size();
}

void PoseRing::copyTo(std::vector<PoseFrame>& out) const {
    out.resize(size_);
    for (std::size_t i = 0; i < size_; ++i) out[i] = at(i);
}

Node* partNode(MotoController& mc, int k) {
    const MotoGeometry& g = mc.motoGeometry;
    Node* const parts[kParts] = {g.fPhysicsWheel, g.rPhysicsWheel, g.secondaryFPhysicsWheel, g.handles};
    return k >= 0 && k < kParts ? parts[k] : nullptr;
}

FramePose capturePose(MotoController& mc) {
    FramePose p;
    const Transform& body = mc.transform();
    p.body.position = body.position();
    p.body.rotation = body.rotation();
    const Quat inverse = glm::inverse(p.body.rotation);
    for (int k = 0; k < kParts; ++k)
        if (Node* n = partNode(mc, k)) {
            p.parts[k].position = inverse * (n->transform().position() - p.body.position);
            p.parts[k].rotation = inverse * n->transform().rotation();
        }
    p.crashed = CrashPanel::crashed(*mc.node().root());
    return p;
}

void applyPose(MotoController& mc, const FramePose& pose) {
    // The parts are given world poses, so the root moves first; moved last, it would carry along
    // any part hanging under it.
    mc.transform().setPositionAndRotation(pose.body.position, pose.body.rotation);
    for (int k = 0; k < kParts; ++k)
        if (Node* n = partNode(mc, k))
            n->transform().setPositionAndRotation(pose.body.position + pose.body.rotation * pose.parts[k].position,
                                                  pose.body.rotation * pose.parts[k].rotation);
}

void PoseRecorder::sample(double time, MotoController& mc) {
    if (!started_) {
        started_ = true;
        start_ = time;
        next_ = 0;
    }
    // On the World clock's own 20 Hz marks, so a runner's frames meet them at any frame length
    // that divides 50 ms; half a millisecond early still counts, as frame times add up with float
    // error.
    if (time < double(next_) * kFrameInterval - 0.0005) return;
    // The 0.01 is the same half millisecond as a share of 50 ms: 0.0996 s counts as mark 2, so
    // next_ becomes 3. A long frame skips the marks it passed and leaves one sample.
    next_ = std::lround(std::floor(time / kFrameInterval + 0.01)) + 1;
    const FramePose p = capturePose(mc);
    PoseFrame f;
    f.time = timeTicks(time - start_);
    quantiseBody(p.body, ring.empty() ? nullptr : ring.back().rot, f);
    for (int k = 0; k < kParts; ++k) f.parts[k] = quantisePart(p.parts[k]);
    f.flags = p.crashed ? PoseFrame::kCrashed : 0;
    ring.push(f);
}

}  // namespace dl::replay
