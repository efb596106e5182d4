// The crash lines on a bare rig: each state switches wheels, stand-in colliders, cameras and the
// controller; a missing reference stops at its line, logged by name, the lines before it applied.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/CrashState.h"

namespace dl {
namespace {

// The crash lines only switch the controller on and off, so an empty behaviour is enough to watch
// enabled().
struct Controller : Behaviour {};

struct CrashStateTest : ::testing::Test {
    World world;
    Node* root = nullptr;
    Node* front = nullptr;
    Node* rear = nullptr;
    Controller* controller = nullptr;
    RigidBody* body = nullptr;
    CrashViews views;
    MissingReference missing;

    CrashStateTest() {
        PhysicsWorld::install(world);
        root = world.createRoot("bike");
        body = root->addComponent<RigidBody>();
        // The box centre differs from the offset in rig(), 0.4 against 0.2 in height, so the
        // centre of mass test can tell which of the two was used.
        root->addComponent<BoxCollider>()->center = {0, 0.4f, -0.1f};
        controller = root->addComponent<Controller>();
        front = root->createChild("front");
        front->addComponent<SphereCollider>();
        rear = root->createChild("rear");
        rear->addComponent<SphereCollider>();
        views = {root->createChild("standins"), root->createChild("camfps"), root->createChild("camppp")};
    }
    // Returned by value, so a test can null a reference in its copy and leave the fixture whole.
    CrashRig rig() { return {*controller, front, rear, body, {0, 0.2f, 0}}; }
    bool wheelOn(Node* w) { return w->getComponent<SphereCollider>()->enabled(); }
};

TEST_F(CrashStateTest, EachStateSwitchesEveryLine) {
    // The third pass crashes again after a ride, so the lines have to switch in both directions
    // and not just away from the fresh rig's state.
    for (bool crashed : {true, false, true}) {
        SCOPED_TRACE(crashed ? "crashed" : "ridden");
        ASSERT_TRUE(applyCrashLines(rig(), views, crashed, *controller, missing));
        EXPECT_EQ(wheelOn(front), !crashed);
        EXPECT_EQ(wheelOn(rear), !crashed);
        EXPECT_EQ(views.inactiveColliders->activeSelf(), crashed);
        EXPECT_EQ(views.camfps->activeSelf(), !crashed);
        EXPECT_EQ(views.camppp->activeSelf(), crashed);
        EXPECT_EQ(controller->enabled(), !crashed);
    }
}

// The cases rely on the order front wheel, rear wheel, camfps, camppp, controller. Without the
// rear wheel only the front one is off; without camppp, camfps is off too. The controller comes
// after both gaps, so it stays enabled.
TEST_F(CrashStateTest, AMissingReferenceStopsAtItsLineAndIsNamed) {
    struct Case {
        const char* field;
        bool frontOff, camfpsOff;  // lines before the missing one are applied
    };
    const Case cases[] = {
        {"rPhysicsWheel", true, false},
        {"camppp", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The cases share one rig, and the one before has switched parts off; without this reset
        // the second case could pass on what the first had applied.
        for (Node* n : {views.camfps, views.camppp}) n->setActive(true);
        front->getComponent<SphereCollider>()->setEnabled(true);
        controller->setEnabled(true);
        CrashRig r = rig();
        CrashViews v = views;
        if (std::string(c.field) == "rPhysicsWheel") r.rPhysicsWheel = nullptr;
        else v.camppp = nullptr;
        log::Capture log;
        EXPECT_FALSE(applyCrashLines(r, v, true, *controller, missing));
        EXPECT_TRUE(log.contains(c.field));
        EXPECT_EQ(!wheelOn(front), c.frontOff);
        EXPECT_EQ(!views.camfps->activeSelf(), c.camfpsOff);
        EXPECT_TRUE(controller->enabled());
    }
}

TEST_F(CrashStateTest, CentreOfMassIsTheOffsetWhenRiddenAndTheBoxCentreWhenCrashed) {
    // Crashed goes first, so the ridden call has to overwrite the box centre and cannot pass on a
    // value left untouched.
    ASSERT_TRUE(applyCrashCentreOfMass(rig(), true, *controller, missing));
    EXPECT_EQ(body->centerOfMass(), Vec3(0, 0.4f, -0.1f));
    ASSERT_TRUE(applyCrashCentreOfMass(rig(), false, *controller, missing));
    EXPECT_EQ(body->centerOfMass(), Vec3(0, 0.2f, 0));

    CrashRig noBody = rig();
    noBody.rb = nullptr;
    log::Capture log;
    EXPECT_FALSE(applyCrashCentreOfMass(noBody, false, *controller, missing));
    EXPECT_TRUE(log.contains("motoController.rb"));
}

}  // namespace
}  // namespace dl
