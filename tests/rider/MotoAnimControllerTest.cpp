/*
 * Poses a minimal rider and reads back constraint weights and target transforms. One case follows
 * the foot weights frame by frame while they pass from the idle constraint to the peg constraint.
 * The other gives a bare vehicle controller a lean and checks how far the chest and hip targets
 * shift and turn against it. Both build on the same small rig, whose holders are wired by hand,
 * and no frame runs until the test asks for one.
 */
#include <gtest/gtest.h>

#include "platform/anim/Constraints.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "rider/MotoAnimController.h"
#include "rider/MotoProceduralIKHandler.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

// The smallest rider: the four rig holders with their constraints and targets.
struct MiniRider {
    World world;
    Node* character = world.createRoot("Rider");
    Node* hipTarget = character->createChild("HipIKTarget");
    Node* chestTarget = character->createChild("ChestIKTarget");
    TwoBoneIKConstraint* peg;
    TwoBoneIKConstraint* idle;
    MotoAnimController* anim;
    MiniRider() {
        // The lean test subtracts this same position to get the shift, so the two must be changed
        // together.
        chestTarget->transform().setLocalPosition({0.1f, 0.5f, 0.2f});
        Node* hip = character->createChild("HipIK");
        hip->addComponent<MultiParentConstraint>()->sources = {{hipTarget, 1}};
        Node* chest = character->createChild("ChestIK");
        chest->addComponent<TwoBoneIKConstraint>()->target = chestTarget;
        Node* pegNode = character->createChild("LeftFootIK");
        peg = pegNode->addComponent<TwoBoneIKConstraint>();
        Node* idleNode = character->createChild("LeftFootIdleIK");
        idle = idleNode->addComponent<TwoBoneIKConstraint>();
        anim = character->addComponent<MotoAnimController>();
        anim->hipIK = hip;
        anim->chestIK = chest;
        anim->leftFootIK = pegNode;
        anim->leftFootIdleIK = idleNode;
    }
};

TEST(MotoAnimController, FootBlendAtSixtyFramesASecond) {
    MiniRider r;
    std::vector<float> peg;  // one write per frame while the sequence runs
    // The first pass is let through without a running sequence, because the sequence is seen only
    // once a frame has run. The cap of 40 ends the loop if it never finishes.
    for (int frame = 0; frame < 40 && (frame == 0 || r.anim->runningSequences() > 0); ++frame) {
        r.world.advanceFrame(1.0f / 60);
        peg.push_back(r.peg->weight());
        // The two weights add up to 1 in every frame, so the foot is never held twice or let go
        // halfway.
        EXPECT_FLOAT_EQ(r.idle->weight(), 1 - r.peg->weight());
    }
    // Also guards the fixed indices below, which read up to entry 19.
    ASSERT_GE(peg.size(), 20u);
    EXPECT_LE(peg.size(), 22u);
    EXPECT_NEAR(peg[0], 0.005f, 1e-5f);  // 0.05 × 1.1 − 0.05
    EXPECT_NEAR(peg[1], 0.06f, 1e-5f);
    EXPECT_FLOAT_EQ(r.peg->weight(), 1);
    EXPECT_FLOAT_EQ(r.idle->weight(), 0);
    // Full weight once t1 passes about 0.955: step 20 (t1 = 1.0) and not step 19 (0.95).
    EXPECT_LT(peg[18], 1);
    // At t1 = 1.0 the formula gives 1.1 - 0.05 = 1.05, held at 1; one step earlier it gives 0.995.
    EXPECT_FLOAT_EQ(peg[19], 1);
}

TEST(MotoProceduralIKHandler, LeansChestAndHipsAgainstTheVehicle) {
    // The sideways shift is 0.005 per degree, so 30 gives 0.15. The chest yaws by half the lean
    // and rolls by all of it, both reversed: -15 and -30, written as 345 and 330. The hips take
    // the roll without the yaw, and the pitch of 20 stays whatever the lean.
    struct Case {
        float lean;
        Vec3 chestShift, chestEuler, hipEuler;
    } cases[] = {
        {0, {0, 0, 0}, {20, 0, 0}, {20, 0, 0}},
        {30, {0.15f, 0, 0}, {20, 345, 330}, {20, 0, 330}},
        {-20, {-0.1f, 0, 0}, {20, 10, 20}, {20, 0, 20}},
    };
    for (auto& c : cases) {
        MiniRider r;
        Node* bike = r.world.createRoot("bike");
        auto* mc = bike->addComponent<MotoController>();
        mc->setEnabled(false);  // a bare controller: only its lean is read
        auto* lean = r.character->addComponent<MotoProceduralIKHandler>();
        lean->motoController = mc;
        mc->turnLeanAmount = c.lean;
        r.world.advanceFrame(1.0f / 60);
        const Vec3 shift = r.chestTarget->transform().localPosition() - Vec3(0.1f, 0.5f, 0.2f);
        EXPECT_NEAR(glm::length(shift - c.chestShift), 0, 1e-5f) << c.lean;
        const Vec3 ce = r.chestTarget->transform().localEulerAngles();
        const Vec3 he = r.hipTarget->transform().localEulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The difference is taken around the circle, so 0 and 360 count as the same angle.
            EXPECT_NEAR(deltaAngle(ce[i], c.chestEuler[i]), 0, 1e-3f) << c.lean << " chest " << i;
            EXPECT_NEAR(deltaAngle(he[i], c.hipEuler[i]), 0, 1e-3f) << c.lean << " hips " << i;
        }
    }
}

}  // namespace
}  // namespace dl
