// Recording a ride allocates nothing per frame: the ring is made once, and sampling a vehicle,
// quantising it and wrapping round the ring's end only write into it.
#include <gtest/gtest.h>

#include "alloc/CountingAllocator.h"
#include "content/GameSetup.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "replay/PoseRecorder.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

TEST(PoseRecorderFrames, SamplingARideRoundTheRingAllocatesNothing) {
    World world;
    setupGameWorld(world);
    profile::keys::numbie.set(world.profile(), "SMX");
    profile::keys::mapacode.set(world.profile(), 5);
    ASSERT_TRUE(world.loadSceneNow("Game"));
    auto* mc = world.findObjectOfType<MotoController>();
    ASSERT_NE(mc, nullptr);
    ui::pointerDown(mc->forward->node());
    // Fifteen seconds of ring, and twenty of riding: it wraps.
    replay::PoseRecorder recorder(15 * replay::kFrameRate);
    long made = 0;
    for (int f = 0; f < 1200; ++f) {
        world.advanceFrame(1.0f / 60.0f);
        const long at = test::allocationCount();
        recorder.sample(world.time().time, *mc);
        made += test::allocationCount() - at;
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(recorder.ring.size(), recorder.ring.capacity());
    EXPECT_GT(recorder.ring.back().time - recorder.ring.at(0).time, 14 * 10000);
}

}  // namespace
}  // namespace dl
