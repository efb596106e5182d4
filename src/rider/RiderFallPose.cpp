/*
 * Blends the bones of the node's subtree from the pose they hold shortly after a throw into a
 * fixed brace. A change of thrown body, including its removal, resets the blend, so each throw
 * plays from its start and then stops writing.
 */
#include "rider/RiderFallPose.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "rider/RiderBones.h"
#include "vehicle/MotoStatus.h"

namespace dl {

const std::vector<RiderFallPose::BonePose>& RiderFallPose::brace() {
    // Full local rotations in degrees, not offsets; left and right differ only in the sign of z.
    static const std::vector<BonePose> pose = {
        {bones::spine1, {18, 0, 0}},        {bones::head, {20, 0, 0}},         {bones::left.arm, {-115, 0, -15}},
        {bones::left.foreArm, {-70, 0, 0}}, {bones::right.arm, {-115, 0, 15}}, {bones::right.foreArm, {-70, 0, 0}},
        {bones::left.upLeg, {-45, 0, -8}},  {bones::left.leg, {60, 0, 0}},     {bones::right.upLeg, {-45, 0, 8}},
        {bones::right.leg, {60, 0, 0}},
    };
    return pose;
}

void RiderFallPose::lateFrameTick() {
    Node* body = status ? status->instantiatedRagdoll.get() : nullptr;
    if (body != body_.get()) {
        body_ = body;
        framesSeen_ = 0;
        t_ = 0;
        from_.clear();
    }
    if (!body) return;
    // The body copies the crash pose onto this copy on its own first late tick: start after it.
    if (++framesSeen_ < 3) return;
    // Start rotations are captured once per body, and bones missing from the copy are skipped.
    if (from_.empty())
        for (auto& b : brace())
            if (Node* n = node().findDescendant(b.bone))
                from_.push_back({n, n->transform().localRotation(), quatFromEuler(b.euler)});
    if (t_ >= 1) return;
    t_ = std::min(1.0f, t_ + world().time().deltaTime / blendTime);
    // Eases in and out: a quarter of the way through, t_ = 0.25 gives s = 0.156.
    const float s = t_ * t_ * (3 - 2 * t_);
    for (auto& b : from_) b.node->transform().setLocalRotation(glm::slerp(b.from, b.to, s));
}

}  // namespace dl
