// The offline ride scene: the stored kind's vehicle at the origin, the stored map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "RideWatch.h"
#include "content/vehicle/VehicleCatalogue.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "rider/MotoAnimController.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/MotoStatus.h"
#include "vehicle/kartpower.h"

namespace dl {
namespace {

TEST(GameScene, CreatesTheStoredKindAtTheOrigin) {
    struct Case {
        const char* stored;  // null: nothing stored
        const char* created; // null: no vehicle
    };
    std::vector<Case> cases{{nullptr, "SMX"}, {"smx", nullptr}, {"SMX ", nullptr}, {"", nullptr}, {"MXE-07", nullptr}};
    for (const VehicleKind& k : vehicleCatalogue()) cases.push_back({k.caption.data(), k.caption.data()});
    for (const Case& c : cases) {
        World world;
        setupGameWorld(world);
        if (c.stored) profile::keys::numbie.set(world.profile(), c.stored);
        log::Capture log;
        world.loadSceneNow("Game");
        auto controllers = world.findObjectsOfType<MotoController>();
        if (c.created) {
            ASSERT_EQ(controllers.size(), 1u) << c.created;
            Node& v = controllers[0]->node();
            EXPECT_EQ(v.name(), c.created);
            EXPECT_EQ(v.parent(), nullptr);
            EXPECT_EQ(v.transform().position(), vec3::zero);
            EXPECT_EQ(v.getComponent<kartpower>() != nullptr, std::string(c.created) == "KART");
        } else {
            EXPECT_TRUE(controllers.empty()) << c.stored;
        }
        // Every kind builds from its file, and an unknown caption is silent.
        for (int i = 0; i < 3; ++i) world.advanceFrame(0.02f);
        EXPECT_EQ(log.lines(), 0) << (c.stored ? c.stored : "(none)") << ": " << log.text();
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
    for (const VehicleKind& k : vehicleCatalogue()) {
        const char* kind = k.caption.data();
        const bool bike = k.layout == RigLayout::Bike;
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
        EXPECT_EQ(mc->motoGeometry.secondaryFPhysicsWheel != nullptr, !bike) << kind;
        if (bike) {
            ASSERT_NE(mc->frontSuspensionMesh, nullptr);
            ASSERT_NE(mc->spring, nullptr);
            EXPECT_NE(mc->fSuspension, nullptr);
            EXPECT_NE(mc->rSuspension, nullptr);
        }
        for (auto* field : {mc->forward, mc->backward, mc->left, mc->right, mc->up}) EXPECT_NE(field, nullptr) << kind;
        EXPECT_NE(mc->joi, nullptr);
        EXPECT_NE(mc->bolco, nullptr);
        EXPECT_NE(mc->geartxt, nullptr);
        // The rider, the crash status of the kind, and the engine's voice.
        Node& root = mc->node();
        EXPECT_NE(root.getComponentInChildren<MotoAnimController>(), nullptr) << kind;
        EXPECT_EQ(root.getComponent<MotoStatus>() != nullptr, k.crash == CrashForm::Full) << kind;
        EXPECT_NE(root.getComponent<CrashStatus>(), nullptr) << kind;
        EXPECT_NE(root.getComponent<AudioSource>(), nullptr) << kind;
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

class EveryKind : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryKind, RidesTheFrontStraightOfTrackOneOnFullThrottle) {
    // Whoops, kicker and tabletop: held throttle alone must bring each kind to the first turn
    // uncrashed and still heading down the straight, neither turned round by the whoops nor
    // thrown by its own wheel striking the chassis on a ramp.
    const char* kind = GetParam().c_str();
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

// The lane of track one's first turn: down the straight at x = 0, half round the turn's centre,
// back up the other straight.
constexpr float kTurnRadius = 25;
const Vec3 kTurnCentre{25, 0, 110};

Vec3 laneAt(float s) {
    const float arc = kTurnRadius * glm::pi<float>();
    if (s <= kTurnCentre.z) return {0, 0, s};
    if (s <= kTurnCentre.z + arc) {
        const float a = (s - kTurnCentre.z) / kTurnRadius;
        return {kTurnCentre.x - kTurnRadius * std::cos(a), 0, kTurnCentre.z + kTurnRadius * std::sin(a)};
    }
    return {2 * kTurnRadius, 0, kTurnCentre.z - (s - kTurnCentre.z - arc)};
}

float laneDistance(const Vec3& p) {
    if (p.z < kTurnCentre.z && p.x < kTurnCentre.x) return p.z;
    if (p.z >= kTurnCentre.z)
        return kTurnCentre.z + kTurnRadius * std::atan2(p.z - kTurnCentre.z, kTurnCentre.x - p.x);
    return kTurnCentre.z + kTurnRadius * glm::pi<float>() + (kTurnCentre.z - p.z);
}

TEST_P(EveryKind, SteersRoundTheFirstTurnOfTrackOne) {
    // A rider on the buttons: throttle down the straight, brakes to a cornering speed before the
    // turn, and steers for a point on the lane a few metres ahead. Each kind must follow the flat
    // turn inside its berm, neither cutting across the infield nor thrown, and come out heading
    // down the back straight.
    const char* kind = GetParam().c_str();
    TrackOneRide ride(kind);
    ASSERT_NE(ride.mc, nullptr);
    Node* gas = &ride.mc->forward->node();
    Node* brake = &ride.mc->backward->node();
    Node* left = &ride.mc->left->node();
    Node* right = &ride.mc->right->node();
    std::map<Node*, bool> held;
    auto hold = [&](Node* b, bool down) {
        if (held[b] == down) return;
        (down ? ui::pointerDown : ui::pointerUp)(*b, {});
        held[b] = down;
    };
    ride.world.advanceFrame(1.0f / 60);  // set-up finds the bodies
    const float cornering = 10;
    float nearest = 1e9f, farthest = 0;
    int frames = 0;
    for (; frames < 60 * 30 && !(ride.position().x > 40 && ride.position().z < 90); ++frames) {
        const Vec3 p = ride.position();
        const float speed = glm::length(ride.mc->rb->velocity());
        const float want = p.z > 60 || p.x > 1 ? cornering : 1e9f;
        hold(gas, speed < want);
        hold(brake, speed > want + 1.5f);
        const Vec3 h = ride.heading();
        const Vec3 toTarget = laneAt(laneDistance(p) + 8) - Vec3(p.x, 0, p.z);
        const float side = glm::dot(Vec3(h.z, 0, -h.x), glm::normalize(toTarget));
        hold(right, side > 0.05f);
        hold(left, side < -0.05f);
        ride.world.advanceFrame(1.0f / 60);
        if (p.z > kTurnCentre.z) {
            const float r = glm::length(Vec3{p.x - kTurnCentre.x, 0, p.z - kTurnCentre.z});
            nearest = std::min(nearest, r);
            farthest = std::max(farthest, r);
        }
    }
    EXPECT_GT(ride.position().x, 40) << kind << " after " << frames << " frames";
    EXPECT_LT(ride.position().z, 90) << kind;
    // The lane runs 20-30 m from the turn's centre; the berm's crest is 6.5 m beyond it.
    EXPECT_GT(nearest, 15) << kind;
    EXPECT_LT(farthest, 34) << kind;
    EXPECT_LT(ride.heading().z, -0.7f) << kind;
    EXPECT_EQ(ride.crashes(), 0) << kind;
}

INSTANTIATE_TEST_SUITE_P(TrackOne, EveryKind, ::testing::ValuesIn(vehicleKinds()), [](const auto& info) {
    std::string n = info.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
}  // namespace dl
