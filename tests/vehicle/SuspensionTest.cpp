/*
 * Checks how the rear spring and the front fork follow the bike's moving parts, first on a few
 * bare nodes and then on a complete bike. The fixture builds the nodes and hands them to
 * moveSuspensionVisuals, which writes its result straight into their transforms, so each test
 * poses the nodes, calls it and reads them back. The last test goes through a frame of the world
 * instead, to cover the switches that decide whether the spring moves at all.
 */
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "support/RideFixture.h"
#include "vehicle/Suspension.h"

namespace dl {
namespace {

struct SuspensionTest : testing::Test {
    World world;
    Node* root = world.createRoot("bike");
    Node* handles = root->createChild("handles");
    Node* fork = root->createChild("fork");
    Node* swingArm = root->createChild("swing arm");
    Node* spring = swingArm->createChild("spring");
    // Declared last because members initialise in declaration order and this one copies the node
    // pointers above. The vector is the spring's initial scale, three different numbers so that a
    // mixed-up axis shows.
    SuspensionParts parts{fork, handles, swingArm, spring, {0.8f, 1.2f, 0.9f}};

    void swingArmAt(float pitch) { swingArm->transform().setRotation(quatFromEuler(pitch, 0, 0)); }
};

TEST_F(SuspensionTest, SpringShortensOnlyInsideTheSwingArmWindow) {
    struct Case {
        float pitch;
        float springY;  // the initial 1.2 less pitch / 20 inside the window, else the last value
    };
    // The order matters: every case runs on the same spring, so a pitch outside the window must
    // leave the previous row's length. 10 gives 1.2 - 10 / 20 = 0.7, which 0 and 25 then keep.
    // Both ends are outside: 20 keeps 0.225 rather than giving 0.2.
    const Case cases[] = {
        {10, 0.7f},      {0, 0.7f},    {25, 0.7f},   {5, 0.95f},
        {19.5f, 0.225f}, {20, 0.225f}, {-5, 0.225f},  // nose-up reads just under 360: outside
        {1, 1.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swing arm at " << c.pitch << " degrees");
        swingArmAt(c.pitch);
        moveSuspensionVisuals(parts);
        const Vec3 s = spring->transform().localScale();
        EXPECT_NEAR(s.y, c.springY, 1e-4);
        EXPECT_FLOAT_EQ(s.x, 0.8f);
        EXPECT_FLOAT_EQ(s.z, 0.9f);
    }
}

TEST_F(SuspensionTest, ForkTurnsWithTheHandlebarInTheWorld) {
    root->transform().setRotation(quatFromEuler(0, 30, 0));
    handles->transform().setLocalRotation(quatFromEuler(5, 25, 0));
    moveSuspensionVisuals(parts);
    EXPECT_LT(angleBetween(fork->transform().rotation(), handles->transform().rotation()), 0.01f);
}

TEST_F(SuspensionTest, MissingPartsSkipTheirStepOnly) {
    swingArmAt(10);
    // Without a fork the spring must still shorten; below, without a swing arm, the fork must
    // still turn.
    moveSuspensionVisuals(SuspensionParts{nullptr, handles, swingArm, spring, parts.initialSpringScale});
    EXPECT_NEAR(spring->transform().localScale().y, 0.7f, 1e-4);

    handles->transform().setLocalRotation(quatFromEuler(0, 40, 0));
    moveSuspensionVisuals(SuspensionParts{fork, handles, nullptr, spring, parts.initialSpringScale});
    EXPECT_LT(angleBetween(fork->transform().rotation(), handles->transform().rotation()), 0.01f);
}

// The controller's frame tick moves the real SMX's spring; time scale 0 keeps the physics from
// moving the swing arm back.
TEST(SuspensionInFrameTick, SpringFollowsTheSwingArmWhileTheControllerRuns) {
    struct Case {
        const char* name;
        bool enable, controllerOn;
        float springDrop;
    };
    const Case cases[] = {
        {"sprung and riding", true, true, 0.5f},
        {"suspension not enabled", false, true, 0},
        {"controller off after a crash", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Ride ride("SMX");
        ASSERT_TRUE(ride.mc && ride.mc->spring && ride.mc->rSuspension);
        ride.mc->enable = c.enable;
        ride.setUpOnly();
        // Read after set-up and before the tick, so the expected drop, 10 / 20 = 0.5, is measured
        // from the model's own scale.
        const float initial = ride.mc->spring->transform().localScale().y;
        ride.mc->setEnabled(c.controllerOn);
        ride.world.time().timeScale = 0;
        ride.mc->rSuspension->transform().setRotation(quatFromEuler(10, 0, 0));
        ride.world.advanceFrame(0.02f);
        EXPECT_NEAR(ride.mc->spring->transform().localScale().y, initial - c.springDrop, 1e-4);
    }
}

}  // namespace
}  // namespace dl
