/*
 * Poses bones from targets and weighted sources. Each constraint reads current poses, works out a
 * goal and blends towards it by its weight, so results pile up over frames unless restorePose has
 * put the bones back first. Offsets and rest poses are captured once, the first time they are
 * needed, and are not taken again afterwards.
 */
#include "platform/anim/Constraints.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"

namespace dl {

namespace {
constexpr float kEps = 1e-6f;

Vec3 safeNormal(const Vec3& v) {
    const float l = glm::length(v);
    return l > kEps ? v / l : Vec3(0);
}

// Interior angle in radians between two directions.
float angleBetweenDirs(const Vec3& a, const Vec3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    return std::acos(std::clamp(glm::dot(safeNormal(a), safeNormal(b)), -1.0f, 1.0f));
}

// Weighted blend of rotations; signs aligned to the first so opposite covers do not cancel.
Quat blendRotations(const std::vector<std::pair<Quat, float>>& rs) {
    Quat acc(0, 0, 0, 0);
    // The list must not be empty: its first entry is both the sign reference and the fallback when
    // the sum nearly cancels out.
    const Quat first = rs.front().first;
    for (auto& [q, w] : rs) acc += (glm::dot(first, q) < 0 ? -q : q) * w;
    return glm::length(acc) > kEps ? glm::normalize(acc) : first;
}
}  // namespace

// ---------------------------------------------------------------- two-bone IK

void TwoBoneIKConstraint::evaluate() {
    if (!root || !mid || !tip || !target) return;
    const float w = weight();
    if (w <= 0) return;
    Transform& a = root->transform();
    Transform& b = mid->transform();
    Transform& c = tip->transform();
    // Taken before the bones above turn, since they drag the tip's rotation along; the end of the
    // method restores it or blends from it.
    const Quat tipStart = c.rotation();
    if (maintainTargetRotationOffset && !offsetTaken_) {
        rotOffset_ = glm::inverse(target->transform().rotation()) * tipStart;
        offsetTaken_ = true;
    }

    const Vec3 A = a.position(), B = b.position(), C = c.position();
    // The weight moves the goal, not the bones: at 0.5 the chain solves fully for a point halfway
    // between the tip and the target.
    const Vec3 T = glm::mix(C, target->transform().position(), w * posWeight_);
    const float lab = glm::length(B - A), lcb = glm::length(C - B);
    if (lab < kEps || lcb < kEps) return;
    // Keeps the triangle solvable: bones of 3 and 4 allow a reach from 1.0001 to 6.9993, so a
    // target too far away leaves the limb just short of straight.
    const float reach = std::clamp(glm::length(T - A), std::abs(lab - lcb) + 1e-4f, (lab + lcb) * 0.9999f);

    // Mid joint to the bend the reach needs (law of cosines).
    const float current = angleBetweenDirs(A - B, C - B);
    // Bones of 3 and 4 with a reach of 5 give (9 + 16 - 25) / 24 = 0, a right angle at mid.
    const float wanted = std::acos(std::clamp((lab * lab + lcb * lcb - reach * reach) / (2 * lab * lcb), -1.0f, 1.0f));
    // A positive turn about this axis opens the joint, so wanted - current carries the right sign.
    // A straight chain has no such axis; the hint, then the root's right vector, stand in.
    Vec3 bendAxis = glm::cross(A - B, C - B);
    if (glm::length(bendAxis) < kEps && hint) bendAxis = glm::cross(hint->transform().position() - A, C - A);
    if (glm::length(bendAxis) < kEps) bendAxis = a.right();
    b.setRotation(glm::angleAxis(wanted - current, safeNormal(bendAxis)) * b.rotation());

    // Root swings the chain onto the target.
    const Vec3 C2 = c.position();
    if (glm::length(C2 - A) > kEps && glm::length(T - A) > kEps)
        a.setRotation(fromToRotation(C2 - A, T - A) * a.rotation());

    // About the root-target line, towards the hint.
    if (hint && hintWeight_ > 0) {
        const Vec3 axis = safeNormal(T - A);
        // Drops the part along the axis. The tip already lies on that axis, so turning the root
        // about it moves mid without moving the tip.
        auto flat = [&](const Vec3& v) { return v - axis * glm::dot(v, axis); };
        const Vec3 pb = flat(b.position() - A), ph = flat(hint->transform().position() - A);
        if (glm::length(axis) > 0 && glm::length(pb) > kEps && glm::length(ph) > kEps) {
            // About the axis itself, so even a knee on the far side swings round, not over.
            const float turn = std::atan2(glm::dot(glm::cross(pb, ph), axis), glm::dot(pb, ph));
            a.setRotation(glm::angleAxis(turn * w * hintWeight_, axis) * a.rotation());
        }
    }

    if (rotWeight_ > 0) {
        const Quat goal = target->transform().rotation() * rotOffset_;
        c.setRotation(glm::slerp(tipStart, goal, w * rotWeight_));
    } else {
        c.setRotation(tipStart);
    }
}

// ---------------------------------------------------------------- multi-parent

void MultiParentConstraint::evaluate() {
    if (!constrainedObject || sources.empty()) return;
    const float w = weight();
    if (w <= 0) return;
    Transform& t = constrainedObject->transform();
    if (maintainOffset && !offsetsTaken_) {
        posOffsets_.clear();
        rotOffsets_.clear();
        for (auto& s : sources) {
            // A placeholder keeps each offset at the same index as its source.
            if (!s.object) {
                posOffsets_.push_back(Vec3(0));
                rotOffsets_.push_back(identityQuat());
                continue;
            }
            const Transform& st = s.object->transform();
            posOffsets_.push_back(st.inverseTransformPoint(t.position()));
            rotOffsets_.push_back(glm::inverse(st.rotation()) * t.rotation());
        }
        offsetsTaken_ = true;
    }
    Vec3 pos(0);
    float total = 0;
    std::vector<std::pair<Quat, float>>& rots = rots_;
    rots.clear();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto& s = sources[i];
        if (!s.object || s.weight() <= 0) continue;
        const Transform& st = s.object->transform();
        // A source appended after the capture has no offset and contributes its own pose.
        const bool off = maintainOffset && i < posOffsets_.size();
        pos += (off ? st.transformPoint(posOffsets_[i]) : st.position()) * s.weight();
        rots.emplace_back(off ? st.rotation() * rotOffsets_[i] : st.rotation(), s.weight());
        total += s.weight();
    }
    // Weights need not add up to 1: sources at 0 and 3 weighing 1 and 0.5 give 1.5 / 1.5 = 1.
    if (total <= 0) return;
    if (constrainPosition) t.setPosition(glm::mix(t.position(), pos / total, w));
    if (constrainRotation) t.setRotation(glm::slerp(t.rotation(), blendRotations(rots), w));
}

// ---------------------------------------------------------------- multi-aim

void MultiAimConstraint::evaluate() {
    if (!constrainedObject || sources.empty()) return;
    const float w = weight();
    if (w <= 0) return;
    Vec3 point(0);
    float total = 0;
    for (auto& s : sources) {
        if (!s.object || s.weight() <= 0) continue;
        point += s.object->transform().position() * s.weight();
        total += s.weight();
    }
    if (total <= 0) return;
    Transform& t = constrainedObject->transform();
    const Vec3 dir = point / total - t.position();
    // A blend point on top of the object gives no direction, so the rotation is left alone.
    if (glm::length(dir) < kEps) return;
    // The rotation whose aim axis is dir and whose up axis leans to worldUp, then undo the
    // axes' own frame so any local aim/up pair works.
    const Quat world = lookRotation(dir, worldUp);
    const Quat axes = lookRotation(aimAxis, upAxis);
    t.setRotation(glm::slerp(t.rotation(), world * glm::inverse(axes), w));
}

// ---------------------------------------------------------------- rig

void Rig::restorePose() {
    Node* top = skeletonRoot ? skeletonRoot : &node();
    // The first call only records, so the pose the bones have at that moment becomes the rest
    // pose. Scale is not recorded, nor are nodes added later, and recorded nodes must stay alive
    // because rest_ holds plain pointers.
    if (!captured_) {
        top->visitMutable([&](Node& n) {
            rest_.push_back({&n, n.transform().localPosition(), n.transform().localRotation()});
            return true;
        });
        captured_ = true;
        return;
    }
    for (auto& r : rest_) {
        r.node->transform().setLocalPosition(r.position);
        r.node->transform().setLocalRotation(r.rotation);
    }
}

}  // namespace dl
