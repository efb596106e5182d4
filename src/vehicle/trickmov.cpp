/*
 * Places the rider's five targets each frame from one of four fixed poses. The profile's
 * assignments are read once at start; the buttons then toggle trnum, and the frame tick turns it
 * into a pose and button colours. Leaving the pitch window clears trnum, which brings the normal
 * pose back.
 */
#include "vehicle/trickmov.h"

#include "platform/engine/Node.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Image.h"
#include "profile/ProfileKeys.h"

namespace dl {

const TrickPose& trickmov::normalPose() {
    static const TrickPose pose{{{
        {{0.238f, 0.585f, 0.01f}, {-13.2f, 9.64f, -180}},
        {{0.277f, 1.051f, 0.186f}, {0, 0, 0}},
        {{-0.238f, 0.585f, 0.01f}, {-13.2f, -9.64f, 180}},
        {{-0.277f, 1.051f, 0.186f}, {0, 0, 0}},
        {{0, 1.285f, -0.295f}, {10, 0, 0}},
    }}};
    return pose;
}

// Indexed by the stored assignment, not by the button. The table is built on the first call and
// then shared by reference.
const std::array<TrickPose, 3>& trickmov::poses() {
    static const std::array<TrickPose, 3> table{{
        {{{
            {{0.2139f, 0.586f, -0.133f}, {-55.454f, -1.922f, -174.692f}},
            {{0.153f, 1.051f, 0.148f}, {0, 0, 0}},
            {{0.071f, 1.132f, -0.645f}, {67.549f, -72.943f, 161.593f}},
            {{-0.203f, 0.957f, -0.376f}, {-13, 9, 0}},
            {{0, 1.46126f, -0.2982f}, {34, 0, 0}},
        }}},
        {{{
            {{0.519f, 0.823f, 0.346f}, {-73.081f, 289.564f, -85.496f}},
            {{0.334f, 1.089f, 0.043f}, {0, 0, 0}},
            {{-0.519f, 0.823f, 0.346f}, {-64.699f, 95.808f, 68.653f}},
            {{-0.334f, 1.089f, 0.043f}, {0, 0, 0}},
            {{0, 1.285f, -0.295f}, {10, 0, 0}},
        }}},
        {{{
            {{0.095f, 1.132f, -0.681f}, {50.492f, 9.64f, -180}},
            {{0.114f, 1.105f, -0.355f}, {0, 0, 0}},
            {{-0.034f, 1.246f, -0.816f}, {25.806f, -9.64f, 180}},
            {{-0.133f, 1.04f, -0.565f}, {0, 0, 0}},
            {{0, 1.46126f, -0.2982f}, {34, 0, 0}},
        }}},
    }};
    return table;
}

void trickmov::start() {
    ProfileStore& p = world().profile();
    truco1 = profile::keys::truco1.get(p);
    truco2 = profile::keys::truco2.get(p);
    truco3 = profile::keys::truco3.get(p);
    if (profile::keys::alltricks.get(p) == 0) {
        if (btonBC) btonBC->setActive(false);
        if (btonBClock) btonBClock->setActive(true);
    }
}

// Index i pairs a node with a placement, so this array must keep the order of TrickPose::targets.
// An unset node is skipped without shifting the others.
void trickmov::apply(const TrickPose& pose) {
    Node* targets[5] = {pied, rodillad, piei, rodillai, cadera};
    for (int i = 0; i < 5; ++i) {
        if (!targets[i]) continue;
        targets[i]->transform().setLocalPosition(pose.targets[i].position);
        targets[i]->transform().setLocalEulerAngles(pose.targets[i].rotation);
    }
}

void trickmov::frameTick() {
    if (!mot) return;
    // A pitch of 300, nose up by 60 degrees, is open; a level 0 is closed.
    const bool open = windowOpen(mot->transform().eulerAngles().x);
    auto tint = [](Image* img, const Vec4& c) {
        if (img) img->color = c;
    };
    if (open) {
        tint(imga, trnum == 1 ? on : off);
        tint(imgb, trnum == 2 ? on : off);
        tint(imgc, trnum == 3 ? on : off);
    } else {
        tint(imga, disable);
        tint(imgb, disable);
        tint(imgc, disable);
        // Without this reset a trick picked earlier, or pressed while the window was closed, would
        // start by itself when it opens.
        trnum = 0;
    }
    if (trnum == 0) return apply(normalPose());
    const int assigned = trnum == 1 ? truco1 : trnum == 2 ? truco2 : truco3;
    // An assignment outside 0..2 writes nothing, so the targets keep the placement they had.
    if (assigned >= 0 && assigned < 3) apply(poses()[assigned]);
}

}  // namespace dl
