/*
 * Checks the animation constraints on small node trees: two-bone IK, blending between several
 * parents, aiming, and the point in the frame at which they run. Most tests place target nodes,
 * call evaluate() directly and compare world positions, so no frame passes and no AnimationSystem
 * is needed. The last test installs the system and advances whole frames, which shows the order
 * against late ticks and that results do not build up.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Constraints.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {
namespace {

// Compares each axis on its own, so a failure tells which one is off. The tolerance is absolute,
// in world units.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A leg hanging down y from the origin: hip, knee 0.5 below, foot 0.5 below that.
struct Leg {
    World world;
    Node* root;
    Node* hip;
    Node* knee;
    Node* foot;
    Node* target;
    Node* hint;
    TwoBoneIKConstraint* ik;
    Leg() {
        root = world.createRoot("rider");
        hip = root->createChild("hip");
        knee = hip->createChild("knee");
        // The bones start in one straight line with the foot at (0, -1, 0), so the pose itself
        // gives no direction to bend in: that has to come from the hint. The full reach is 0.5 +
        // 0.5 = 1.
        knee->transform().setLocalPosition({0, -0.5f, 0});
        foot = knee->createChild("foot");
        foot->transform().setLocalPosition({0, -0.5f, 0});
        target = root->createChild("target");
        hint = root->createChild("hint");
        // The constraint sits on the rider, above the bones it turns, and finds them only through
        // the pointers set here.
        ik = root->addComponent<TwoBoneIKConstraint>();
        ik->root = hip;
        ik->mid = knee;
        ik->tip = foot;
        ik->target = target;
        ik->hint = hint;
    }
};

// Values are limited when written, so reading back -0.5 gives 0 and 1.7 gives 1. A WeightedSource
// does the same in its constructor; its node may be null here, as only the weight is read.
TEST(ConstraintWeights, AreLimitedToZeroOneOnWrite) {
    struct Case {
        float written, read;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}};
    Leg leg;
    for (auto c : cases) {
        leg.ik->setWeight(c.written);
        EXPECT_FLOAT_EQ(leg.ik->weight(), c.read) << c.written;
        leg.ik->setHintWeight(c.written);
        EXPECT_FLOAT_EQ(leg.ik->hintWeight(), c.read);
        leg.ik->setTargetPositionWeight(c.written);
        EXPECT_FLOAT_EQ(leg.ik->targetPositionWeight(), c.read);
        WeightedSource s(nullptr, c.written);
        EXPECT_FLOAT_EQ(s.weight(), c.read);
    }
}

TEST(TwoBoneIK, PutsTheFootOnAReachableTargetKeepingBoneLengthsAndBendsToTheHint) {
    struct Case {
        Vec3 target, hint;
    } cases[] = {
        {{0, -0.7f, 0.2f}, {0, -0.5f, 1}},  // knee forward
        {{0.3f, -0.6f, 0}, {1, -0.3f, 0}},  // knee out to the side
        {{0, -0.3f, 0.3f}, {0, 0, 1}},      // deep bend
    };
    // All targets lie within the reach of 1: the first is about 0.73 from the hip, the last about
    // 0.42. Each case takes a new Leg, since evaluate() changes the pose.
    for (auto c : cases) {
        Leg leg;
        leg.target->transform().setPosition(c.target);
        leg.hint->transform().setPosition(c.hint);
        // Leaves the foot's rotation out of it, so only positions are under test.
        leg.ik->setTargetRotationWeight(0);
        leg.ik->evaluate();
        expectNear(leg.foot->transform().position(), c.target);
        const Vec3 k = leg.knee->transform().position();
        // The hip is at the origin, so the knee's position is also the upper bone's vector. The
        // next check measures the lower bone from knee to target.
        EXPECT_NEAR(glm::length(k), 0.5f, 1e-3f);
        EXPECT_NEAR(glm::length(c.target - k), 0.5f, 1e-3f);
        // The knee sits on the hint's side of the hip-foot line.
        const Vec3 axis = glm::normalize(c.target);
        // Takes away the part along the hip-foot line, leaving the sideways offset. For the first
        // case the hint (0, -0.5, 1) becomes about (0, 0.23, 0.79). A positive dot product of knee
        // and hint then means both are on the same side.
        auto flat = [&](Vec3 v) { return v - axis * glm::dot(v, axis); };
        EXPECT_GT(glm::dot(flat(k), flat(c.hint)), 0) << c.target.x << "," << c.target.y;
    }
}

TEST(TwoBoneIK, OutOfReachStretchesTowardsTheTargetAndWeightZeroLeavesThePose) {
    Leg leg;
    // Three units away with a reach of 1: the foot must point at the target and stop at distance
    // 1, without the bones growing.
    leg.target->transform().setPosition({0, 0, 3});
    leg.ik->evaluate();
    expectNear(glm::normalize(leg.foot->transform().position()), {0, 0, 1});
    EXPECT_NEAR(glm::length(leg.foot->transform().position()), 1.0f, 1e-3f);

    // A second Leg, because the first no longer has its starting pose.
    Leg still;
    still.target->transform().setPosition({0, 0, 3});
    still.ik->setWeight(0);
    still.ik->evaluate();
    expectNear(still.foot->transform().position(), {0, -1, 0});
}

TEST(TwoBoneIK, TipTakesTheTargetRotation) {
    Leg leg;
    leg.target->transform().setPosition({0, -0.8f, 0.1f});
    leg.target->transform().setRotation(quatFromEuler(30, 20, 0));
    leg.ik->evaluate();
    // Compares the angle between the rotations, not the quaternion components, since q and -q are
    // the same rotation.
    EXPECT_LT(angleBetween(leg.foot->transform().rotation(), quatFromEuler(30, 20, 0)), 0.01f);
}

TEST(MultiParent, BlendsSourcesByWeightAndTheConstraintWeightFromTheOwnPose) {
    struct Case {
        float w1, w2, weight;
        Vec3 expected;
    } cases[] = {
        {1, 1, 1, {1, 0, 1}},
        {1, 0, 1, {2, 0, 0}},
        {1, 0, 0.5f, {1, 0, 0}},
        {0, 0, 1, {0, 0, 0}},  // no weighted source: left alone
    };
    // Source weights are relative: 1 and 1 average (2, 0, 0) and (0, 0, 2) to (1, 0, 1). The
    // constraint's weight then blends from the object's own position, so 0.5 with source a alone
    // stops halfway from the origin, at (1, 0, 0).
    for (auto c : cases) {
        World w;
        Node* obj = w.createRoot("hips");
        Node* a = w.createRoot("a");
        a->transform().setPosition({2, 0, 0});
        Node* b = w.createRoot("b");
        b->transform().setPosition({0, 0, 2});
        auto* mp = obj->addComponent<MultiParentConstraint>();
        mp->constrainedObject = obj;
        mp->sources = {{a, c.w1}, {b, c.w2}};
        mp->setWeight(c.weight);
        mp->evaluate();
        expectNear(obj->transform().position(), c.expected);
    }
}

TEST(MultiAim, TurnsTheAimAxisAtTheSources) {
    World w;
    Node* head = w.createRoot("head");
    Node* look = w.createRoot("look");
    look->transform().setPosition({5, 0, 0});
    auto* aim = head->addComponent<MultiAimConstraint>();
    aim->constrainedObject = head;
    aim->sources = {{look, 1}};
    aim->evaluate();
    expectNear(head->transform().forward(), {1, 0, 0});
    // Up must stay on y, so the head turns towards the source without rolling.
    expectNear(head->transform().up(), {0, 1, 0});
}

// Moves the target in the late frame tick: the constraint must see that move in the same frame.
struct LateMover : Behaviour {
    Node* target = nullptr;
    Vec3 to{0, 0, 0};
    void lateFrameTick() override { target->transform().setPosition(to); }
};

TEST(AnimationSystem, EvaluatesAfterLateTicksAndRigsDoNotPileUpBlends) {
    World w;
    AnimationSystem::install(w);
    // A second install returns the system already in the World instead of adding another.
    EXPECT_EQ(&AnimationSystem::install(w), AnimationSystem::of(w));
    Node* rider = w.createRoot("rider");
    rider->addComponent<Rig>();
    Node* hips = rider->createChild("hips");
    Node* src = w.createRoot("src");
    auto* mover = src->addComponent<LateMover>();
    mover->target = src;
    mover->to = {0, 2, 0};
    auto* mp = rider->addComponent<MultiParentConstraint>();
    mp->constrainedObject = hips;
    mp->sources = {{src, 1}};
    mp->setWeight(0.5f);
    // Half of the way to (0, 2, 0) is y 1, in every frame. Blending from the previous result would
    // climb to 1.5 and 1.75, and running before the late tick would leave the first frame at 0, as
    // src would still be at the origin.
    for (int i = 0; i < 5; ++i) {
        w.advanceFrame(1.0f / 60);
        expectNear(hips->transform().position(), {0, 1, 0});
    }
}

}  // namespace
}  // namespace dl
