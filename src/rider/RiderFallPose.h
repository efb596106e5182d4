#pragma once
// The clip the animated copy plays while the rider is thrown: from the pose of the crash it
// curls into a brace (arms up before the face, knees and hips bent, chin in) over `blendTime`,
// so the thrown body's limb drives pull it into a tumble rather than a seated statue.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace dl {

class MotoStatus;
class Node;

class RiderFallPose : public Behaviour {
public:
    MotoStatus* status = nullptr;
    float blendTime = 0.8f;

    void lateFrameTick() override;

    struct BonePose {
        const char* bone;
        Vec3 euler;  // local rotation of the brace
    };
    static const std::vector<BonePose>& brace();

private:
    Ref<Node> body_;  // the thrown body being followed
    int framesSeen_ = 0;
    float t_ = 0;
    struct Blend {
        Node* node;
        Quat from, to;
    };
    std::vector<Blend> from_;
};

}  // namespace dl
