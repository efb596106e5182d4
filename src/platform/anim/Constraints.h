#pragma once
// Procedural rig constraints: two-bone IK, multi-parent and multi-aim. Each is a component that
// the AnimationSystem evaluates after the late frame ticks, in hierarchy order. Weights are
// limited to 0..1 when written, so a blend written past its end stays at the end.
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class Node;

class RigConstraint : public Behaviour {
public:
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }  // a copy keeps its pose
    // How much of the constraint's result replaces the pose: 0 none (it is skipped), 1 all.
    float weight() const { return weight_; }
    void setWeight(float w) { weight_ = clamp01(w); }
    // Moves the constrained bones; called by the AnimationSystem (tests may call it directly).
    virtual void evaluate() = 0;

private:
    float weight_ = 1;
};

// A source object with its blend weight (0..1 on write).
class WeightedSource {
public:
    WeightedSource() = default;
    WeightedSource(Node* object, float weight) : object(object) { setWeight(weight); }
    Node* object = nullptr;
    // Relative to the other sources: a blend divides by the sum of the weights.
    float weight() const { return weight_; }
    void setWeight(float w) { weight_ = clamp01(w); }

private:
    float weight_ = 1;
};

// Bends root→mid→tip so the tip reaches the target; the hint picks the side the mid bone bends
// towards (a knee or an elbow). With rotation weight above 0 the tip also takes the target's
// rotation (times the offset captured on the first evaluation when maintainTargetRotationOffset).
class TwoBoneIKConstraint : public RigConstraint {
public:
    Node* root = nullptr;
    Node* mid = nullptr;
    Node* tip = nullptr;
    Node* target = nullptr;
    Node* hint = nullptr;  // optional
    bool maintainTargetRotationOffset = false;

    // How far towards the target the tip reaches, times weight().
    float targetPositionWeight() const { return posWeight_; }
    void setTargetPositionWeight(float w) { posWeight_ = clamp01(w); }
    // How much of the target's rotation the tip takes, times weight(); 0 keeps its world rotation as it was.
    float targetRotationWeight() const { return rotWeight_; }
    void setTargetRotationWeight(float w) { rotWeight_ = clamp01(w); }
    // How far the chain swings about the root-target line towards the hint, times weight().
    float hintWeight() const { return hintWeight_; }
    void setHintWeight(float w) { hintWeight_ = clamp01(w); }

    void evaluate() override;

private:
    float posWeight_ = 1, rotWeight_ = 1, hintWeight_ = 1;
    bool offsetTaken_ = false;
    Quat rotOffset_{1, 0, 0, 0};
};

// Places the constrained object at the weighted blend of its sources' poses.
class MultiParentConstraint : public RigConstraint {
public:
    Node* constrainedObject = nullptr;
    std::vector<WeightedSource> sources;
    // Keep the pose the object had relative to each source on the first evaluation.
    bool maintainOffset = false;
    bool constrainPosition = true;
    bool constrainRotation = true;

    void evaluate() override;

private:
    bool offsetsTaken_ = false;
    std::vector<Vec3> posOffsets_;
    std::vector<Quat> rotOffsets_;
    std::vector<std::pair<Quat, float>> rots_;  // kept between evaluations so they allocate nothing
};

// Turns the constrained object so its aim axis points at the weighted blend of the sources'
// positions, its up axis as close to worldUp as it can be.
class MultiAimConstraint : public RigConstraint {
public:
    Node* constrainedObject = nullptr;
    std::vector<WeightedSource> sources;
    Vec3 aimAxis{0, 0, 1};
    Vec3 upAxis{0, 1, 0};
    Vec3 worldUp{0, 1, 0};

    void evaluate() override;
};

// Marks a skeleton whose bones start every evaluation from their rest pose (captured on the
// first one), as an animation clip would restart them, so constraint weights blend instead of
// piling up frame after frame.
class Rig : public Behaviour {
public:
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }
    Node* skeletonRoot = nullptr;  // its subtree is reset; empty: the rig's own node
    // The first call captures the subtree's rest pose and moves nothing; later calls put those bones back.
    void restorePose();

private:
    struct Rest {
        Node* node;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Rest> rest_;
    bool captured_ = false;
};

}  // namespace dl
