#pragma once
// The three stunt poses struck with buttons A, B, C while in a wheelie: fixed placements of the
// rider's foot, knee and hip targets, written every frame tick.
#include <array>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class Image;
class Node;

// One placement of the five targets, in the order right foot, right knee, left foot, left knee,
// hip: local position and local Euler rotation in degrees.
struct TrickPose {
    struct Placement {
        Vec3 position;
        Vec3 rotation;
    };
    std::array<Placement, 5> targets;
};

class trickmov : public Behaviour {
public:
    Node* pied = nullptr;
    Node* rodillad = nullptr;
    Node* piei = nullptr;
    Node* rodillai = nullptr;
    Node* cadera = nullptr;
    Node* mot = nullptr;
    Image* imga = nullptr;
    Image* imgb = nullptr;
    Image* imgc = nullptr;
    Vec4 on{1, 0.6f, 0.1f, 1};
    Vec4 off{1, 1, 1, 0.8f};
    Vec4 disable{0.4f, 0.4f, 0.4f, 0.4f};
    Node* btonBC = nullptr;
    Node* btonBClock = nullptr;

    void start() override;
    void frameTick() override;
    void TrickA() { trnum = trnum == 1 ? 0 : 1; }
    void TrickB() { trnum = trnum == 2 ? 0 : 2; }
    void TrickC() { trnum = trnum == 3 ? 0 : 3; }

    int activeTrick() const { return trnum; }
    // The pose button A, B or C (1, 2, 3) plays this ride, as read when it started.
    int assignedPose(int button) const { return button == 1 ? truco1 : button == 2 ? truco2 : truco3; }
    // Pitch readings strictly between these open the window (nose up by 10..85 degrees).
    static bool windowOpen(float pitch) { return pitch > 275 && pitch < 350; }
    static const TrickPose& normalPose();
    // What the set-up panel and the score call the first, second and third pose.
    static constexpr std::array<std::string_view, 3> poseNames{"NO HANDER", "SUPERMAN", "CAN CAN"};
    // The first, second and third pose (index 0, 1, 2).
    static const std::array<TrickPose, 3>& poses();

private:
    void apply(const TrickPose& pose);
    int truco1 = 0, truco2 = 1, truco3 = 2;
    int trnum = 0;
};

}  // namespace dl
