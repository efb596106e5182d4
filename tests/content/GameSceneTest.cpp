// The offline ride scene: the stored kind's vehicle at the origin, the stored map.
#include <gtest/gtest.h>

#include "content/GameSetup.h"
#include "content/RideWatch.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"
#include "platform/ui/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/kartpower.h"

namespace dl {
namespace {

TEST(GameScene, CreatesTheStoredKindAtTheOrigin) {
    struct Case {
        const char* stored;  // null: nothing stored
        const char* created; // null: no vehicle
    } cases[] = {{nullptr, "SMX"}, {"SMX", "SMX"}, {"QUAD", "QUAD"}, {"KART", "KART"},
                 {"TRAIL", nullptr}, {"smx", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        World world;
        setupGameWorld(world);
        if (c.stored) profile::keys::numbie.set(world.profile(), c.stored);
        world.loadSceneNow("Game");
        auto controllers = world.findObjectsOfType<MotoController>();
        if (!c.created) {
            EXPECT_TRUE(controllers.empty()) << c.stored;
            continue;
        }
        ASSERT_EQ(controllers.size(), 1u) << c.created;
        Node& v = controllers[0]->node();
        EXPECT_EQ(v.name(), c.created);
        EXPECT_EQ(v.parent(), nullptr);
        EXPECT_EQ(v.transform().position(), vec3::zero);
        EXPECT_EQ(v.getComponent<kartpower>() != nullptr, std::string(c.created) == "KART");
    }
}

TEST(GameScene, BuildsTheStoredMapOnly) {
    struct Case {
        int code;
        bool track;
    } cases[] = {{5, true}, {0, false}, {1, false}, {6, false}, {10, false}, {-1, false}};
    for (const Case& c : cases) {
        World world;
        setupGameWorld(world);
        profile::keys::mapacode.set(world.profile(), c.code);
        world.loadSceneNow("Game");
        Node* track = world.find("track1");
        EXPECT_EQ(track != nullptr, c.track) << c.code;
        if (track) {
            EXPECT_GT(track->getComponentsInChildren<BoxCollider>().size(), 40u);
        }
    }
}

TEST(GameScene, EveryTemplateHasItsDrawnPartsAndControls) {
    for (const char* kind : {"SMX", "QUAD", "KART"}) {
        World world;
        setupGameWorld(world);
        profile::keys::numbie.set(world.profile(), kind);
        world.loadSceneNow("Game");
        auto* mc = world.findObjectOfType<MotoController>();
        ASSERT_NE(mc, nullptr);
        ASSERT_NE(mc->motoGeometry.handles, nullptr) << kind;
        EXPECT_FALSE(mc->motoGeometry.handles->getComponentsInChildren<MeshRenderer>().empty()) << kind;
        ASSERT_NE(mc->motoGeometry.fVisualWheel, nullptr) << kind;
        EXPECT_FALSE(mc->motoGeometry.fVisualWheel->getComponentsInChildren<MeshRenderer>().empty()) << kind;
        EXPECT_EQ(mc->motoGeometry.secondaryFPhysicsWheel != nullptr, std::string(kind) != "SMX");
        if (std::string(kind) == "SMX") {
            ASSERT_NE(mc->frontSuspensionMesh, nullptr);
            ASSERT_NE(mc->spring, nullptr);
            EXPECT_NE(mc->fSuspension, nullptr);
            EXPECT_NE(mc->rSuspension, nullptr);
        }
        for (auto* field : {mc->forward, mc->backward, mc->left, mc->right, mc->up}) EXPECT_NE(field, nullptr) << kind;
        EXPECT_NE(mc->joi, nullptr);
        EXPECT_NE(mc->bolco, nullptr);
        EXPECT_NE(mc->geartxt, nullptr);
    }
}

TEST(GameScene, EveryKindRidesTheFrontStraightOfTrackOneOnFullThrottle) {
    // Whoops, kicker and tabletop: held throttle alone must bring each kind to the first turn
    // uncrashed and still heading down the straight, neither turned round by the whoops nor
    // thrown by its own wheel striking the chassis on a ramp.
    for (const char* kind : {"SMX", "QUAD", "KART"}) {
        World world;
        setupGameWorld(world);
        profile::keys::numbie.set(world.profile(), kind);
        profile::keys::mapacode.set(world.profile(), 5);
        world.loadSceneNow("Game");
        auto* mc = world.findObjectOfType<MotoController>();
        ASSERT_NE(mc, nullptr);
        ui::pointerDown(mc->forward->node());
        int frames = 0;
        for (; frames < 60 * 20 && mc->transform().position().z < 100; ++frames) world.advanceFrame(1.0f / 60);
        EXPECT_GE(mc->transform().position().z, 100) << kind << " after " << frames << " frames";
        EXPECT_NEAR(mc->transform().position().x, 0, 2) << kind;
        Vec3 heading = mc->transform().forward();
        heading.y = 0;
        EXPECT_GT(glm::normalize(heading).z, 0.9f) << kind;
        EXPECT_EQ(RideWatch::of(world)->crashes(), 0) << kind;
    }
}

}  // namespace
}  // namespace dl
