// The look's stand mapped onto the rig's anchors (see LookFit.h).
#include "content/vehicle/LookFit.h"

#include <cmath>

#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"

namespace dl {

namespace {

Mat4 inRoot(Node& root, Node& n) { return root.transform().worldToLocalMatrix() * n.transform().localToWorldMatrix(); }

Mat4 standPose(const AnchorPose& p) {
    return glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(quatFromEuler(p.rotation));
}

bool isIdentity(const Mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(m[c][r] - (c == r ? 1.0f : 0.0f)) > 1e-4f) return false;
    return true;
}

// A child of `anchor` placed by `local` (a turn and a shift, scaled by `scale`), standing in for it;
// the anchor itself where the look already stands as the rig does.
Node* fitted(Node& anchor, const std::string& name, const Mat4& local, const Vec3& scale = Vec3(1)) {
    if (isIdentity(local) && scale == Vec3(1)) return &anchor;
    Node* n = anchor.createChild(name);
    n->transform().setLocalPosition(Vec3(local[3]));
    n->transform().setLocalRotation(glm::normalize(glm::quat_cast(glm::mat3(local))));
    n->transform().setLocalScale(scale);
    return n;
}

}  // namespace

void fitLookToRig(VehicleParts& parts, const VehicleLook& look, LookAnchors& anchors) {
    if (!parts.root || !parts.visuals) return;
    Node& root = *parts.root;
    auto stand = [&](const char* a) { return look.stand.count(a) ? &look.stand.at(a) : nullptr; };
    auto rig = [&](const char* a) { return anchors.count(a) && anchors.at(a) ? anchors.at(a) : nullptr; };
    const AnchorPose* front = stand("frontWheel");
    Node* rigFront = rig("frontWheel");
    if (!front || !rigFront) return;
    // The frame on the front axle: the fork is drawn to reach it, and the head is where a frame
    // drawn round any wheelbase shows first that it is apart.
    const Vec3 offset = Vec3(inRoot(root, *rigFront)[3]) - front->position;
    parts.visuals->transform().setLocalPosition(offset);
    const Mat4 frame = glm::translate(Mat4(1.0f), offset);

    // The rider's seat as far along the frame as the look has it (its height is the rig's until
    // the drawn saddle's surface is found), the pegs as far ahead of it as the rig has them.
    if (const AnchorPose* seat = stand("seat"); seat && parts.seat) {
        const Vec3 moved(0, 0, offset.z + seat->position.z - parts.seat->transform().localPosition().z);
        for (Node* n : {parts.seat, parts.leftPeg, parts.rightPeg})
            if (n) n->transform().setLocalPosition(n->transform().localPosition() + moved);
    }

    Mat4 barFit(1.0f);
    for (const char* a : {"fork", "handlebar", "shock"}) {
        const AnchorPose* s = stand(a);
        Node* n = rig(a);
        if (!s || !n) continue;
        const Mat4 local = glm::inverse(inRoot(root, *n)) * frame * standPose(*s);
        if (std::string(a) == "handlebar") barFit = local;
        anchors[a] = fitted(*n, std::string(a) + "Fit", local);
    }

    // The swing arm from the look's pivot on the frame to the rig's rear axle: turned onto it and
    // stretched (or shortened) along it.
    const AnchorPose* pivot = stand("swingArm");
    const AnchorPose* rear = stand("rearWheel");
    Node* arm = rig("swingArm");
    Node* rigRear = rig("rearWheel");
    if (pivot && rear && arm && rigRear) {
        const Vec3 p = offset + pivot->position;
        const Vec3 drawn = offset + rear->position - p, reach = Vec3(inRoot(root, *rigRear)[3]) - p;
        if (glm::length(drawn) > 1e-3f && glm::length(reach) > 1e-3f) {
            const Vec3 u = glm::normalize(drawn);
            const Quat along = fromToRotation(vec3::forward, u);  // local z onto the drawn arm
            const Quat turn = fromToRotation(u, reach);
            const float stretch = glm::length(reach) / glm::length(drawn);
            const Mat4 toPivot = glm::inverse(inRoot(root, *arm)) * glm::translate(Mat4(1.0f), p);
            const Quat own = quatFromEuler(pivot->rotation);
            if (std::abs(stretch - 1) < 1e-4f && std::abs(std::abs(turn.w) - 1) < 1e-6f) {
                anchors["swingArm"] = fitted(*arm, "swingArmFit", toPivot * glm::mat4_cast(own));
            } else {
                Node* stretched = fitted(*arm, "swingArmFit", toPivot * glm::mat4_cast(turn * along), {1, 1, stretch});
                anchors["swingArm"] =
                    fitted(*stretched, "swingArmDrawn", glm::mat4_cast(glm::inverse(along) * own));
            }
        }
    }

    // The hands on the drawn grips, which move with the bar: where the look says, else where the
    // rig holds its own bar, both in the drawn bar's frame.
    if (parts.rightGrip && parts.leftGrip) {
        const Quat turn = glm::normalize(glm::quat_cast(glm::mat3(barFit)));
        const Vec3 g = look.grip.value_or(parts.rightGrip->transform().localPosition());
        for (auto [n, x] : {std::pair{parts.rightGrip, g.x}, std::pair{parts.leftGrip, -g.x}}) {
            n->transform().setLocalPosition(Vec3(barFit * Vec4(x, g.y, g.z, 1)));
            n->transform().setLocalRotation(turn * n->transform().localRotation());
        }
    }
}

}  // namespace dl
