// The crash panel's instant replay: the ring keeps the last 15 seconds up to two after the crash,
// REPLAY rides them again with a copy under a camera of its own, SKIP or the end stops it, and
// retry clears it all.
#include <gtest/gtest.h>

#include "Autopilot.h"
#include "content/GameSetup.h"
#include "content/InstantReplay.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/widgets/Button.h"
#include "profile/ProfileKeys.h"
#include "vehicle/CrashPanel.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

struct CrashedRide {
    World world;
    app::Autopilot pilot;
    InstantReplay* replay = nullptr;
    double crashedAt = 0;

    CrashedRide() {
        setupGameWorld(world);
        profile::keys::mapacode.set(world.profile(), 5);
        EXPECT_TRUE(world.loadSceneNow("Game"));
        replay = world.findObjectOfType<InstantReplay>();
        // Twenty seconds round the circuit, then a crash, then three seconds on the ground.
        frames(20 * 60, true);
        vehicle().getComponent<CrashStatus>()->crash("test");
        crashedAt = world.time().time;
        frames(3 * 60, false);
    }
    Node& vehicle() { return *world.findObjectOfType<MotoController>()->node().root(); }
    void frames(int n, bool ride) {
        for (int f = 0; f < n; ++f) {
            if (ride) pilot.apply(world);
            world.advanceFrame(1.0f / 60.0f);
        }
    }
};

TEST(InstantReplay, TheRingHoldsFifteenSecondsUpToTwoAfterTheCrash) {
    CrashedRide r;
    ASSERT_NE(r.replay, nullptr);
    const replay::PoseRing& ring = r.replay->ring();
    ASSERT_EQ(ring.size(), InstantReplay::kFrames);
    const double last = ring.back().time / 10000.0, first = ring.at(0).time / 10000.0;
    EXPECT_NEAR(last - first, 15.0, 0.06);
    // Sampled from the ride's first frame: its clock starts then.
    EXPECT_NEAR(last + 1.0 / 60.0, r.crashedAt + InstantReplay::kAfterCrash, 0.06);
    EXPECT_TRUE(r.replay->replayButton->node().activeInHierarchy());
    // On the panel beside RETRY, both within it and apart.
    using Rect = Widget::Rect;
    const Rect panel = r.replay->shower->panel->getComponent<Widget>()->rect();
    const Rect replay = r.replay->replayButton->rect(), retry = r.replay->retryButton->rect();
    for (const Rect& b : {replay, retry}) {
        EXPECT_GE(b.x, panel.x);
        EXPECT_GE(b.y, panel.y);
        EXPECT_LE(b.x + b.w, panel.x + panel.w);
        EXPECT_LE(b.y + b.h, panel.y + panel.h);
    }
    EXPECT_LE(retry.x + retry.w, replay.x);
}

TEST(InstantReplay, ReplayRidesTheCopyUnderItsOwnCameraUntilSkip) {
    CrashedRide r;
    Node& crashed = r.vehicle();
    const Vec3 restingAt = crashed.transform().position();
    r.replay->Replay();
    ASSERT_TRUE(r.replay->playing());
    Node* copy = r.replay->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(r.replay->replayButton->node().activeSelf());
    EXPECT_TRUE(r.replay->skipButton->node().activeSelf());
    r.frames(1, false);
    EXPECT_FALSE(r.replay->shower->panel->activeSelf()) << "the panel stands aside while it plays";
    for (Collider* c : copy->getComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());
    // It rides where the ring says, the camera on it, while the crashed vehicle lies still.
    r.frames(60, false);
    const Vec3 at = copy->transform().position();
    EXPECT_GT(glm::length(at - restingAt), 20.0f);
    Camera* cam = r.replay->camera;
    EXPECT_TRUE(cam->enabled());
    EXPECT_LT(glm::length(cam->transform().position() - at), 8.0f);
    EXPECT_LT(glm::length(crashed.transform().position() - restingAt), 0.5f);
    r.replay->Skip();
    EXPECT_FALSE(r.replay->playing());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(cam->enabled());
    r.frames(1, false);
    EXPECT_TRUE(r.replay->shower->panel->activeSelf());
    EXPECT_TRUE(r.replay->replayButton->node().activeInHierarchy()) << "the panel offers it again";
}

TEST(InstantReplay, ItEndsByItselfAfterItsFifteenSeconds) {
    CrashedRide r;
    r.replay->Replay();
    r.frames(14 * 60, false);
    EXPECT_TRUE(r.replay->playing());
    r.frames(2 * 60, false);
    EXPECT_FALSE(r.replay->playing());
}

}  // namespace
}  // namespace dl
