#include "rider/RiderFallPose.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "vehicle/MotoStatus.h"

namespace dl {

const std::vector<RiderFallPose::BonePose>& RiderFallPose::brace() {
    static const std::vector<BonePose> pose = {
        {"mixamorig:Spine1", {18, 0, 0}},
        {"mixamorig:Head", {20, 0, 0}},
        {"mixamorig:LeftArm", {-115, 0, -15}},
        {"mixamorig:LeftForeArm", {-70, 0, 0}},
        {"mixamorig:RightArm", {-115, 0, 15}},
        {"mixamorig:RightForeArm", {-70, 0, 0}},
        {"mixamorig:LeftUpLeg", {-45, 0, -8}},
        {"mixamorig:LeftLeg", {60, 0, 0}},
        {"mixamorig:RightUpLeg", {-45, 0, 8}},
        {"mixamorig:RightLeg", {60, 0, 0}},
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
    if (from_.empty())
        for (auto& b : brace())
            if (Node* n = node().findDescendant(b.bone)) from_.push_back({n, n->transform().localRotation(), quatFromEuler(b.euler)});
    if (t_ >= 1) return;
    t_ = std::min(1.0f, t_ + world().time().deltaTime / blendTime);
    const float s = t_ * t_ * (3 - 2 * t_);
    for (auto& b : from_) b.node->transform().setLocalRotation(glm::slerp(b.from, b.to, s));
}

}  // namespace dl
