// The offline ride scene: the stored kind's vehicle at the origin, the stored map.
#include <gtest/gtest.h>

#include "content/GameSetup.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"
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

}  // namespace
}  // namespace dl
