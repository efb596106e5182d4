/*
 * Takes a fully equipped vehicle through crash, recovery and parking. A test triggers a change by
 * reporting a contact, by laying the ground probe on the ground or by writing the dislodged and
 * onBike flags, and then advances frames so that the status component can react. Several tests
 * first run 30 frames so that the rider is mounted before the change. What they check is spread
 * over the thrown body, the controller, the cameras, the colliders, the engine clip and the rigid
 * body's constraints.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "rider/MotoRagdollJointImitation.h"
#include "support/CrashFixture.h"
#include "vehicle/MotoStatus.h"

namespace dl {
namespace {

using testing::CrashFixture;

struct Full : CrashFixture {
    MotoStatus* s;
    Full() : CrashFixture(CrashForm::Full) { s = root->getComponent<MotoStatus>(); }
};

// The speed limit is exclusive: 10 leaves the rider on and 10.01 throws him. Without a template
// even 30 leaves the flag unset.
TEST(MotoStatus, HardContactThrowsTheRiderOnlyWithARagdollTemplate) {
    struct Case {
        float speed;
        bool withTemplate, crash;
    } cases[] = {{10, true, false}, {10.01f, true, true}, {30, false, false}};
    for (auto c : cases) {
        Full f;
        if (!c.withTemplate) f.s->ragdollTemplate = nullptr;
        Contact contact;
        contact.relativeSpeed = c.speed;
        f.s->onContact(contact);
        EXPECT_EQ(f.s->dislodged, c.crash) << c.speed;
    }
}

TEST(MotoStatus, CrashThrowsOneBodyAtTheRiderWithTheVehiclesVelocity) {
    Full f;
    f.frames(30);
    f.s->dislodged = true;
    f.frames(1);
    ASSERT_TRUE(f.s->instantiatedRagdoll);
    Node* body = f.s->instantiatedRagdoll.get();
    // The thrown body has no parent, so the vehicle's later movement doesn't carry it along.
    EXPECT_EQ(body->parent(), nullptr);
    EXPECT_NEAR(body->transform().localScale().x, 1.16f, 1e-5f);
    EXPECT_TRUE(f.crashedState());
    EXPECT_TRUE(f.root->findChild("RiderStandIn")->activeSelf());

    // The body sets itself up at the start of the next frame, from the velocity it sees then.
    const Vec3 launch{0, 0, 20};
    // The velocity is changed after the body was created but before its own set-up, which proves
    // that the launch speed is read at set-up and not at the moment of the crash.
    f.rb->setVelocity(launch);
    const Vec3 rider = f.rider.character->transform().position();
    f.world.advanceFrame(1e-4f);  // no physics step: the pose and launch as set
    const Vec3 p = body->transform().position();
    // The horizontal position and the rotation come from the rider, but the height comes from the
    // vehicle's root.
    EXPECT_NEAR(p.x, rider.x, 1e-4f);
    EXPECT_NEAR(p.z, rider.z, 1e-4f);
    EXPECT_NEAR(p.y, f.root->transform().position().y, 1e-4f);
    EXPECT_LT(angleBetween(body->transform().rotation(), f.rider.character->transform().rotation()), 0.01f);
    const Vec3 riderHips = f.rider.character->findDescendant(bones::hips)->transform().position();
    EXPECT_LT(glm::length(body->findChild(bones::hips)->transform().position() - riderHips), 0.05f);
    auto bodies = body->getComponentsInChildren<RigidBody>();
    // There is one rigid body per simulated bone, and each must start with the full launch
    // velocity, or the joints would pull the figure apart or slow it down.
    ASSERT_EQ(bodies.size(), bones::simulated().size());
    for (RigidBody* b : bodies) EXPECT_LT(glm::length(b->velocity() - launch), 1e-3f) << b->node().name();

    // The probe touching the ground while crashed makes no second body.
    f.rider.groundCheck->setParent(nullptr);
    f.rider.groundCheck->transform().setPosition({0, 0, 0});
    f.frames(10);
    EXPECT_TRUE(f.s->grounded());
    EXPECT_EQ(f.s->instantiatedRagdoll.get(), body);
    EXPECT_EQ(f.thrownBodies(), 1);
    EXPECT_EQ(f.s->crashCount(), 1);
}

TEST(MotoStatus, ProbeOnTheGroundCrashesAndSilencesTheEngineClipEveryFrame) {
    Full f;
    auto* clip = f.root->addComponent<AudioSource>();
    f.frames(2);
    clip->pitch = 1.4f;
    f.frames(1);
    // Before the probe touches the ground the clip keeps its pitch of 1.4, so the zero further
    // down is due to the crash.
    EXPECT_FALSE(f.s->dislodged);
    EXPECT_FLOAT_EQ(clip->pitch, 1.4f);
    f.rider.groundCheck->setParent(nullptr);
    f.rider.groundCheck->transform().setPosition({0, 0, 0});
    f.frames(1);
    EXPECT_TRUE(f.s->dislodged);
    EXPECT_EQ(clip->pitch, 0);
    // The 1.2 stands for a sound component that writes the pitch again. Zeroing it once at the
    // crash would let the engine be heard again.
    clip->pitch = 1.2f;  // another writer earlier in the frame
    f.frames(1);
    EXPECT_EQ(clip->pitch, 0);
}

TEST(MotoStatus, BackOnDestroysTheBodyAndRestoresTheRiddenState) {
    Full f;
    f.frames(30);
    f.s->dislodged = true;
    f.frames(2);
    // Clearing the flag is all it takes to get back on: the handle to the body becomes empty, the
    // body leaves the world and the centre of mass returns to the controller's offset.
    f.s->dislodged = false;
    f.frames(2);
    EXPECT_FALSE(f.s->instantiatedRagdoll);
    EXPECT_EQ(f.thrownBodies(), 0);
    EXPECT_TRUE(f.riddenState());
    EXPECT_EQ(f.rb->centerOfMass(), f.mc->centerOfMassOffset);
}

TEST(MotoStatus, WithoutStandInCollidersTheControllerGoesOffAQuarterSecondLater) {
    Full f;
    f.s->inactiveColliders = nullptr;
    f.frames(30);
    f.s->dislodged = true;
    float offAt = -1;
    // The crash is noticed in the next frame, so the quarter second is counted from one frame of
    // 1/60 s ahead. The end of the wait is likewise seen on a frame boundary, hence the tolerance
    // of one frame.
    const double crashAt = f.world.time().time + 1.0 / 60;
    for (int i = 0; i < 30 && offAt < 0; ++i) {
        f.frames(1);
        if (!f.mc->enabled()) offAt = static_cast<float>(f.world.time().time - crashAt);
        EXPECT_TRUE(f.camfps->activeSelf());
        EXPECT_FALSE(f.camppp->activeSelf());
        EXPECT_TRUE(f.wheelsCollide());
    }
    EXPECT_NEAR(offAt, 0.25f, 1.0f / 60 + 1e-4f);
}

// The stages run in a fixed order: 0.2 s for the bars, the controller off within a frame, 1 s of
// waiting, 0.2 s of leaning, then the freeze. That adds up to about 1.4 s, or 84 frames, which
// fits in the loop's 120.
TEST(MotoStatus, ParkingSwingsTheBarsWaitsASecondLeansToFiveAndFreezes) {
    Full f;
    f.frames(30);  // mounted
    ASSERT_TRUE(f.mc->enabled());
    f.s->onBike = false;
    const double t0 = f.world.time().time;
    double barsDone = -1, off = -1, leanStart = -1, frozen = -1;
    for (int i = 0; i < 120 && frozen < 0; ++i) {
        f.frames(1);
        const double t = f.world.time().time - t0;
        if (barsDone < 0 && f.mc->customSteerAxis < -1) barsDone = t;
        if (off < 0 && !f.mc->enabled()) off = t;
        const float roll = f.root->transform().eulerAngles().z;
        // Angles read from 0 to 360, so a tiny lean to the other side shows as almost 360. The
        // upper bound of 10 keeps that from counting as the start of the lean.
        if (leanStart < 0 && roll > 0.01f && roll < 10) leanStart = t;
        if (frozen < 0 && f.rb->constraints() == FreezeAll) {
            frozen = t;
            EXPECT_NEAR(roll, 5, 1e-3f);
        }
    }
    EXPECT_NEAR(barsDone, 0.2, 0.03);
    EXPECT_GE(off, barsDone);
    EXPECT_LE(off - barsDone, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(leanStart - off, 1.0, 0.03);
    EXPECT_NEAR(frozen - leanStart, 0.2, 0.03);
}

}  // namespace
}  // namespace dl
