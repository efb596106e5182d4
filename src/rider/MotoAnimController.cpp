/*
 * Finds the vehicle controller, then runs a sequence that trades weight between the two left-foot
 * constraints, one step per frame.
 */
#include "rider/MotoAnimController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Constraints.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "vehicle/MotoController.h"

namespace dl {

void MotoAnimController::start() {
    motoController = node().getComponentInOwnHierarchy<MotoController>();
    startSequence(LeftFootIK(0));
}

Sequence MotoAnimController::LeftFootIK(int offset) {
    auto* peg = leftFootIK ? leftFootIK->getComponent<TwoBoneIKConstraint>() : nullptr;
    auto* idle = leftFootIdleIK ? leftFootIdleIK->getComponent<TwoBoneIKConstraint>() : nullptr;
    float t1 = 0;
    do {
        // t1 gains 3 per second, so the blend takes about a third of a second.
        t1 += 3 * world().time().deltaTime;
        // With offset 0 the weight rises with t1: 0.5 gives 0.5, and anything past 1 gives 1.05.
        // An offset of 1 would make it fall instead.
        const float w = std::min(std::abs(static_cast<float>(offset) - t1), 1.0f) * 1.1f - 0.05f;
        if (peg) peg->setWeight(w);
        if (idle) idle->setWeight(1 - (peg ? peg->weight() : clamp01(w)));
        co_await nextFrame();
    } while (t1 <= 1);
}

}  // namespace dl
