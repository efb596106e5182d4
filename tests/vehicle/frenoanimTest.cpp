/*
 * Checks that the brake light shows one of two nodes according to the last brake call. sp and np
 * only take effect on the nodes once a frame has run, so each check follows advanceFrame.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "vehicle/frenoanim.h"

namespace dl {
namespace {

struct FrenoanimTest : testing::Test {
    World world;
    Node* root = world.createRoot("bike");
    Node* off = root->createChild("light off");
    Node* on = root->createChild("light on");
    frenoanim* brake = root->addComponent<frenoanim>();
    FrenoanimTest() {
        brake->fof = off;
        brake->fon = on;
    }
};

TEST_F(FrenoanimTest, ShowsTheIndicatorOfTheBrakeState) {
    struct Case {
        void (frenoanim::*action)();
        bool lit;
    };
    // One component runs through all the rows, so state carries over: no call yet means unlit, and
    // a second sp in a row must not toggle the light back off.
    const Case cases[] = {{nullptr, false},
                          {&frenoanim::sp, true},
                          {&frenoanim::sp, true},
                          {&frenoanim::np, false},
                          {&frenoanim::sp, true}};
    for (const Case& c : cases) {
        if (c.action) (brake->*c.action)();
        world.advanceFrame(0.02f);
        EXPECT_EQ(on->activeSelf(), c.lit);
        EXPECT_EQ(off->activeSelf(), !c.lit);
    }
}

TEST_F(FrenoanimTest, MissingIndicatorIsLoggedOnceAndLeavesTheOtherAlone) {
    brake->fon = nullptr;
    brake->sp();
    log::Capture capture;
    world.advanceFrame(0.02f);
    world.advanceFrame(0.02f);
    EXPECT_EQ(capture.lines(), 1);
    EXPECT_TRUE(capture.contains("fon"));
    // The brake is on, so with both nodes present this one would be hidden.
    EXPECT_TRUE(off->activeSelf());
}

}  // namespace
}  // namespace dl
