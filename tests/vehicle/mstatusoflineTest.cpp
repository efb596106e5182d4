/*
 * Checks what sets dislodged on the crash statuses: a hard contact, a backward loop or a long
 * fall. The contact test calls onContact on bare objects, while the others pose a bike through
 * CrashFixture and step frames so that the status can react to its pitch or height. They then
 * compare the flag with the fixture's crashed or ridden state, because the flag alone would not
 * show that the bike changed over.
 */
#include <gtest/gtest.h>

#include "support/CrashFixture.h"
#include "vehicle/motostatusonline.h"
#include "vehicle/mstatusofline.h"

namespace dl {
namespace {

using testing::CrashFixture;

TEST(mstatusofline, ContactCrashesOnlyAboveTenMetresASecond) {
    struct Case {
        float speed;
        // The limit itself is still a safe landing: 10 must not crash and 10.01 must, for both
        // statuses.
        bool crash;
    } cases[] = {{9.5f, false}, {10, false}, {10.01f, true}, {25, true}};
    for (auto c : cases) {
        mstatusofline off;
        motostatusonline on;
        Contact contact;
        contact.relativeSpeed = c.speed;
        off.onContact(contact);
        on.onContact(contact);
        EXPECT_EQ(off.dislodged, c.crash) << c.speed;
        EXPECT_EQ(on.dislodged, c.crash) << c.speed;
    }
}

TEST(mstatusofline, BackwardLoopCrashes) {
    // The reading of a nose-up pitch of d degrees is 360 - d; only past 85 degrees is a loop.
    struct Case {
        float noseUp;
        // A nose-up of 84.5 reads 275.5 and rides on, while 85.5 reads 274.5 and crashes. The -30
        // row is nose down and reads 30, which must not pass for a loop although it is a smaller
        // number.
        bool crash;
    } cases[] = {{30, false}, {80, false}, {84.5f, false}, {85.5f, true}, {89.5f, true}, {-30, false}};
    // The full status on the SMX crashes on a loop too, and throws the rider.
    for (CrashForm form : {CrashForm::Offline, CrashForm::Full})
        for (auto c : cases) {
            CrashFixture f(form);
            f.frames(30);
            f.pitch(-c.noseUp);
            // One frame is all the status gets to notice the loop and switch the bike over.
            f.frames(1);
            const bool dislodged = form == CrashForm::Full ? f.root->getComponent<MotoStatus>()->dislodged
                                                           : f.root->getComponent<mstatusofline>()->dislodged;
            EXPECT_EQ(dislodged, c.crash) << c.noseUp;
            EXPECT_EQ(f.crashedState(), c.crash) << c.noseUp;
            if (form == CrashForm::Full) {
                EXPECT_EQ(f.thrownBodies(), c.crash ? 1 : 0);
            }
        }
}

TEST(mstatusofline, FallingBelowMinusTenCrashesWithoutAnyContact) {
    CrashFixture f(CrashForm::Offline, false, {0, 5, 0});
    auto* s = f.root->getComponent<mstatusofline>();
    bool crashedAbove = false;
    // The frame cap makes a bike that never falls fail the checks instead of hanging. Running on
    // to -10.5 leaves half a metre past the limit for the crash to register.
    for (int i = 0; i < 600 && f.root->transform().position().y > -10.5f; ++i) {
        f.frames(1);
        if (f.root->transform().position().y > -10) crashedAbove |= s->dislodged;
    }
    EXPECT_FALSE(crashedAbove);
    EXPECT_TRUE(s->dislodged);
    EXPECT_TRUE(f.crashedState());
    EXPECT_EQ(s->crashCount(), 1);
}

TEST(mstatusofline, TryagainBringsTheRiderBackUnlessStillLoopedOver) {
    CrashFixture f(CrashForm::Offline);
    auto* s = f.root->getComponent<mstatusofline>();
    f.frames(30);
    // Setting the flag by hand shows that the next frame acts on it, whatever caused it.
    s->dislodged = true;
    f.frames(1);
    EXPECT_TRUE(f.crashedState());
    // The rider's place is taken by the stand-in colliders, the body's balance by the box.
    EXPECT_EQ(f.rb->centerOfMass(), f.root->getComponent<BoxCollider>()->center);

    // This reads 273, still past the loop limit, so the retry is undone within a frame.
    f.pitch(-87);
    s->Tryagain();
    f.frames(1);
    EXPECT_TRUE(s->dislodged);
    EXPECT_TRUE(f.crashedState());

    f.pitch(0);
    s->Tryagain();
    f.frames(1);
    EXPECT_FALSE(s->dislodged);
    EXPECT_TRUE(f.riddenState());
    EXPECT_EQ(f.rb->centerOfMass(), f.mc->centerOfMassOffset);
}

TEST(motostatusonline, StaysIdleOnACopyThatIsNotTheLocalPlayers) {
    struct Case {
        // A crash needs both a view and ownership; without a view isMine is left unset.
        bool hasView, mine, crash;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    for (auto c : cases) {
        CrashFixture f(CrashForm::Online);
        auto* s = f.root->getComponent<motostatusonline>();
        if (c.hasView) {
            s->view = f.mc;
            s->isMine = [mine = c.mine] { return mine; };
        }
        f.frames(30);
        f.pitch(-87);
        f.frames(1);
        EXPECT_EQ(s->dislodged, c.crash);
        EXPECT_EQ(f.crashedState(), c.crash);
    }
}

}  // namespace
}  // namespace dl
