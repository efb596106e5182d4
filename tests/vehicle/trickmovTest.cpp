/*
 * Checks the riding tricks and the panel that assigns them to buttons. A trick button picks a
 * pose, and the next frame moves five target nodes into it as long as the bike's pitch lies inside
 * the trick window. The profile links the two components: it holds which pose each button plays
 * and whether all tricks are unlocked. Tests therefore write the profile first, then start the
 * component, press, run a frame and look at the nodes and button colours.
 */
#include <gtest/gtest.h>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Image.h"
#include "profile/ProfileKeys.h"
#include "vehicle/setuptrucos.h"
#include "vehicle/trickmov.h"

namespace dl {
namespace {

TEST(trickmov, WindowIsOpenStrictlyBetween275And350) {
    // Pitch reads from 0 to 360, so nose up counts down from 360: the window spans 10 to 85
    // degrees of nose up. Both ends are shut.
    struct Case {
        float pitch;
        bool open;
    } cases[] = {{275, false}, {275.01f, true}, {300, true}, {349.9f, true}, {350, false}, {0, false}, {250, false}};
    for (auto c : cases) EXPECT_EQ(trickmov::windowOpen(c.pitch), c.open) << c.pitch;
}

// A bike, the five pose targets and the three buttons, with trickmov added by start(). Until then
// t is null, so a test has to call start() before it presses a button.
struct Tricks {
    World world;
    Node* bike = world.createRoot("bike");
    Node* targets = world.createRoot("targets");
    Node* pied = targets->createChild("pied");
    Node* rodillad = targets->createChild("rodillad");
    Node* piei = targets->createChild("piei");
    Node* rodillai = targets->createChild("rodillai");
    Node* cadera = targets->createChild("cadera");
    Node* ui = world.createRoot("ui");
    Node* bc = ui->createChild("BC");
    Node* bcLock = ui->createChild("BCLock");
    Image* a = ui->createChild("A")->addComponent<Image>();
    // B and C hang under one node, so locking them hides both by switching off that node, while A
    // stays outside it.
    Image* b = bc->createChild("B")->addComponent<Image>();
    Image* c = bc->createChild("C")->addComponent<Image>();
    trickmov* t = nullptr;
    void start(int alltricks = 1) {
        profile::keys::alltricks.set(world.profile(), alltricks);
        // Hidden first, so that the lock showing later is the component's doing.
        bcLock->setActive(false);
        t = ui->addComponent<trickmov>();
        t->pied = pied;
        t->rodillad = rodillad;
        t->piei = piei;
        t->rodillai = rodillai;
        t->cadera = cadera;
        t->mot = bike;
        t->imga = a;
        t->imgb = b;
        t->imgc = c;
        t->btonBC = bc;
        t->btonBClock = bcLock;
    }
    void pitch(float p) { bike->transform().setEulerAngles({p, 0, 0}); }
    void expectPose(const TrickPose& pose) {
        // The order must match that of pose.targets, since the two are compared index by index.
        Node* n[5] = {pied, rodillad, piei, rodillai, cadera};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(glm::length(n[i]->transform().localPosition() - pose.targets[i].position), 0, 1e-5f) << i;
            EXPECT_LT(angleBetween(n[i]->transform().localRotation(), quatFromEuler(pose.targets[i].rotation)), 0.01f)
                << i;
        }
    }
};

TEST(trickmov, AThenBInsideTheWindowPlaysBsPoseAndLightsOnlyB) {
    Tricks s;
    s.world.profile().setInt("truco2", 2);  // B plays the third pose
    s.start();
    s.pitch(-30);  // nose up 30 degrees: reads 330
    s.t->TrickA();
    s.world.advanceFrame(1.0f / 60);
    s.expectPose(trickmov::poses()[0]);
    // Pressed while A's trick is still running: B must take over without A being ended first.
    s.t->TrickB();
    s.world.advanceFrame(1.0f / 60);
    EXPECT_EQ(s.t->activeTrick(), 2);
    s.expectPose(trickmov::poses()[2]);
    EXPECT_EQ(s.b->color, s.t->on);
    EXPECT_EQ(s.a->color, s.t->off);
    EXPECT_EQ(s.c->color, s.t->off);
    s.t->TrickB();  // the same button again ends it
    s.world.advanceFrame(1.0f / 60);
    s.expectPose(trickmov::normalPose());
}

TEST(trickmov, LeavingTheWindowEndsTheTrickAndGreysTheButtons) {
    Tricks s;
    s.start();
    s.pitch(0);
    // The bike is already level here, and the checks come after a frame, so they hold whether the
    // press is refused or the trick is dropped by that frame.
    s.t->TrickC();
    s.world.advanceFrame(1.0f / 60);
    EXPECT_EQ(s.t->activeTrick(), 0);
    s.expectPose(trickmov::normalPose());
    for (Image* i : {s.a, s.b, s.c}) EXPECT_EQ(i->color, s.t->disable);
}

TEST(trickmov, LockedBAndCAreSwappedForTheirLockedVersions) {
    for (int all : {0, 1}) {
        Tricks s;
        s.start(all);
        s.world.advanceFrame(1.0f / 60);
        EXPECT_EQ(s.bc->activeSelf(), all == 1);
        EXPECT_EQ(s.bcLock->activeSelf(), all == 0);
    }
}

TEST(setuptrucos, ShowsTheLockAndLoadsAndStoresTheAssignments) {
    for (int all : {0, 1}) {
        World w;
        profile::keys::alltricks.set(w.profile(), all);
        profile::keys::truco3.set(w.profile(), 0);
        Node* panel = w.createRoot("setup");
        // Kept inactive until the fields, dropdowns and options are in place, because the
        // component loads them when the panel is switched on.
        panel->setActive(false);
        Node* lock = panel->createChild("lock");
        auto* s = panel->addComponent<setuptrucos>();
        s->lockimg = lock;
        Dropdown* d[3];
        for (int i = 0; i < 3; ++i) {
            d[i] = panel->createChild(i == 0 ? "T1" : i == 1 ? "T2" : "T3")->addComponent<Dropdown>();
            d[i]->options = {"one", "two", "three"};
        }
        s->dropdownT1 = d[0];
        s->dropdownT2 = d[1];
        s->dropdownT3 = d[2];
        // No frame is run after this, so the lock and the dropdowns must be right as soon as the
        // panel becomes active. The first two keys were not stored, so 0 and 1 are their defaults;
        // the third is the 0 stored above.
        panel->setActive(true);
        EXPECT_EQ(lock->activeSelf(), all == 0);
        EXPECT_EQ(d[0]->value(), 0);
        EXPECT_EQ(d[1]->value(), 1);
        EXPECT_EQ(d[2]->value(), 0);
        // Changes the dropdown without its callback, so the value can reach the profile only
        // through the SetT2 call that follows.
        d[1]->setValueWithoutNotify(2);
        s->SetT2();  // locked or not, the choice is kept
        EXPECT_EQ(profile::keys::truco2.get(w.profile()), 2);
    }
}

}  // namespace
}  // namespace dl
