/*
 * Checks which node the chase camera follows: the vehicle's root while the rider is on, the
 * ragdoll's hips once he is thrown, or an outside character if one is set and active. The tests
 * put the switch and the camera on one node, change the rider's or the character's state, advance
 * some frames and read the camera's target. The last test leaves the camera out and counts log
 * lines instead.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "rider/MotoCamera.h"
#include "rider/MotoTPSCamSwitch.h"
#include "support/CrashFixture.h"
#include "vehicle/MotoStatus.h"

namespace dl {
namespace {

// Records the chase camera's target as it stands after every late tick of its node.
struct Watch : Behaviour {
    MotoCamera* cam = nullptr;
    Node* seen = nullptr;
    void lateFrameTick() override { seen = cam->target.get(); }
};

TEST(MotoTPSCamSwitch, FollowsTheThrownHipsTheFrameTheyAppearAndTheVehicleWhenBackOn) {
    testing::CrashFixture f(CrashForm::Full);
    auto* s = f.root->getComponent<MotoStatus>();
    Node* chase = f.world.createRoot("chase");
    auto* sw = chase->addComponent<MotoTPSCamSwitch>();
    sw->target = f.mc->motoGeometry.fPhysicsWheel;  // anything inside the vehicle
    auto* cam = chase->addComponent<MotoCamera>();
    auto* watch = chase->addComponent<Watch>();
    watch->cam = cam;
    f.frames(5);
    ASSERT_TRUE(watch->seen);
    EXPECT_EQ(watch->seen, f.root) << watch->seen->path();

    s->dislodged = true;
    // One frame has to be enough to create the ragdoll and move the target to its hips.
    f.frames(1);
    ASSERT_TRUE(s->instantiatedRagdoll);
    EXPECT_EQ(watch->seen, s->instantiatedRagdoll->findChild("mixamorig:Hips"));

    s->dislodged = false;
    f.frames(1);
    EXPECT_EQ(watch->seen, f.root);
}

TEST(MotoTPSCamSwitch, AnInactiveOutsideCharacterKeepsTheLastTarget) {
    testing::CrashFixture f(CrashForm::Full);
    Node* walker = f.world.createRoot("walker");
    Node* chase = f.world.createRoot("chase");
    auto* sw = chase->addComponent<MotoTPSCamSwitch>();
    sw->target = f.root;
    sw->externalCharacter = walker;
    auto* cam = chase->addComponent<MotoCamera>();
    cam->target = f.root;
    f.frames(2);
    EXPECT_EQ(cam->target.get(), walker);
    walker->setActive(false);
    // Put back by hand: a switch still following the inactive walker would overwrite this and fail
    // the last check.
    cam->target = f.root;
    f.frames(2);
    EXPECT_EQ(cam->target.get(), f.root);
}

TEST(MotoTPSCamSwitch, WithoutAChaseCameraSaysSoOnce) {
    World world;
    world.createRoot("chase")->addComponent<MotoTPSCamSwitch>();
    log::Capture log;
    // Four frames run, so a message repeated per frame would give four lines.
    for (int i = 0; i < 4; ++i) world.advanceFrame(0.02f);
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("MotoTPSCamSwitch: motoCamera (the scene's MotoCamera) is not set")) << log.text();
}

}  // namespace
}  // namespace dl
