// The offline ride scene: the stored kind's vehicle at the origin, the stored map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/GameSetup.h"
#include "RideWatch.h"
#include "platform/engine/Log.h"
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
                 {"TRAIL", nullptr}, {"MXE-06", nullptr}, {"smx", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        World world;
        setupGameWorld(world);
        if (c.stored) profile::keys::numbie.set(world.profile(), c.stored);
        log::Capture log;
        world.loadSceneNow("Game");
        auto controllers = world.findObjectsOfType<MotoController>();
        if (!c.created) {
            EXPECT_TRUE(controllers.empty()) << c.stored;
            for (int i = 0; i < 3; ++i) world.advanceFrame(0.02f);
            // A kind of the catalogue that has no template says so, once; an unknown one is silent.
            const bool known = std::string(c.stored) == "TRAIL" || std::string(c.stored) == "MXE-06";
            EXPECT_EQ(log.lines(), known ? 1 : 0) << c.stored << ": " << log.text();
            if (known) {
                EXPECT_TRUE(log.contains("vehicle kind \"" + std::string(c.stored) + "\" has no template: nothing to ride"));
            }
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
        const char* map;  // null: none
    } cases[] = {{5, "track1"}, {0, nullptr}, {10, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        World world;
        setupGameWorld(world);
        profile::keys::mapacode.set(world.profile(), c.code);
        world.loadSceneNow("Game");
        auto grounds = world.findObjectsOfType<HeightfieldCollider>();
        ASSERT_EQ(grounds.size(), c.map ? 1u : 0u) << c.code;
        if (c.map) {
            EXPECT_NE(world.find(c.map), nullptr) << c.code;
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

// A kind on track one at the start line, its controls at hand.
struct TrackOneRide {
    World world;
    MotoController* mc = nullptr;

    explicit TrackOneRide(const char* kind) {
        setupGameWorld(world);
        RideWatch::install(world);
        profile::keys::numbie.set(world.profile(), kind);
        profile::keys::mapacode.set(world.profile(), 5);
        world.loadSceneNow("Game");
        mc = world.findObjectOfType<MotoController>();
    }
    Vec3 position() const { return mc->transform().position(); }
    Vec3 heading() const {
        Vec3 h = mc->transform().forward();
        h.y = 0;
        return glm::normalize(h);
    }
    int crashes() { return RideWatch::of(world)->crashes(); }
};

TEST(GameScene, EveryKindRidesTheFrontStraightOfTrackOneOnFullThrottle) {
    // Whoops, kicker and tabletop: held throttle alone must bring each kind to the first turn
    // uncrashed and still heading down the straight, neither turned round by the whoops nor
    // thrown by its own wheel striking the chassis on a ramp.
    for (const char* kind : {"SMX", "QUAD", "KART"}) {
        TrackOneRide ride(kind);
        ASSERT_NE(ride.mc, nullptr);
        ui::pointerDown(ride.mc->forward->node());
        int frames = 0;
        for (; frames < 60 * 20 && ride.position().z < 100; ++frames) ride.world.advanceFrame(1.0f / 60);
        EXPECT_GE(ride.position().z, 100) << kind << " after " << frames << " frames";
        EXPECT_NEAR(ride.position().x, 0, 2) << kind;
        EXPECT_GT(ride.heading().z, 0.9f) << kind;
        EXPECT_EQ(ride.crashes(), 0) << kind;
    }
}

TEST(GameScene, EveryKindSteersRoundTheFirstTurnOfTrackOne) {
    // Short taps of right steer, as a player feathers a turn; the bike also rolls off the
    // throttle into it. Each must follow the flat turn inside its berm, neither cutting across
    // the infield nor thrown, and come out heading down the back straight.
    struct Case {
        const char* kind;
        float coastFrom, coastTo;  // throttle released between these times; equal: never
        float steerFrom;
        int taps;  // 0.1 s of right every 0.4 s
    } cases[] = {{"SMX", 7.8f, 9.5f, 8.6f, 12}, {"QUAD", 0, 0, 10.5f, 11}, {"KART", 0, 0, 12.0f, 14}};
    const Vec3 centre{25, 0, 110};
    for (const Case& c : cases) {
        TrackOneRide ride(c.kind);
        ASSERT_NE(ride.mc, nullptr);
        Node& forward = ride.mc->forward->node();
        Node& right = ride.mc->right->node();
        struct Press {
            double at;
            Node* button;
            bool down;
        };
        std::vector<Press> script{{0.5, &forward, true}};
        if (c.coastTo > c.coastFrom) script.insert(script.end(), {{c.coastFrom, &forward, false}, {c.coastTo, &forward, true}});
        for (int i = 0; i < c.taps; ++i)
            script.insert(script.end(), {{c.steerFrom + 0.4 * i, &right, true}, {c.steerFrom + 0.4 * i + 0.1, &right, false}});
        std::stable_sort(script.begin(), script.end(), [](const Press& x, const Press& y) { return x.at < y.at; });
        float nearest = 1e9f, farthest = 0;
        size_t next = 0;
        int frames = 0;
        for (; frames < 60 * 30 && !(ride.position().x > 40 && ride.position().z < 90); ++frames) {
            for (; next < script.size() && script[next].at <= ride.world.time().time + 1e-9; ++next)
                (script[next].down ? ui::pointerDown : ui::pointerUp)(*script[next].button, {});
            ride.world.advanceFrame(1.0f / 60);
            const Vec3 p = ride.position();
            if (p.z > centre.z) {
                const float r = glm::length(Vec3{p.x - centre.x, 0, p.z - centre.z});
                nearest = std::min(nearest, r);
                farthest = std::max(farthest, r);
            }
        }
        EXPECT_GT(ride.position().x, 40) << c.kind << " after " << frames << " frames";
        EXPECT_LT(ride.position().z, 90) << c.kind;
        // The lane runs 20-30 m from the turn's centre; the berm's crest is 6.5 m beyond it.
        EXPECT_GT(nearest, 15) << c.kind;
        EXPECT_LT(farthest, 34) << c.kind;
        EXPECT_LT(ride.heading().z, -0.7f) << c.kind;
        EXPECT_EQ(ride.crashes(), 0) << c.kind;
    }
}

}  // namespace
}  // namespace dl
