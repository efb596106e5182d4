// The offline ride scene: the stored kind's vehicle at the origin, the stored map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "RideWatch.h"
#include "content/GameSetup.h"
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
#include "ride/Circuit.h"
#include "rider/MotoAnimController.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/MotoStatus.h"
#include "vehicle/kartpower.h"

namespace dl {
namespace {

TEST(GameScene, CreatesTheStoredKindAtTheOrigin) {
    struct Case {
        const char* stored;   // null: nothing stored
        const char* created;  // null: no vehicle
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

TEST_P(EveryKind, SteersRoundTheFirstTurnOfTrackOne) {
    // A rider on the buttons: throttle down the straight, brakes to a cornering speed before the
    // turn, and steers for a point on the centre line a few metres ahead. Each kind must follow
    // the turn inside its berm, neither cutting across the infield nor thrown, and come out
    // heading along the line.
    const char* kind = GetParam().c_str();
    TrackOneRide ride(kind);
    ASSERT_NE(ride.mc, nullptr);
    const Circuit* circuit = Circuit::of(ride.world);
    ASSERT_NE(circuit, nullptr);
    const CentreLine& line = circuit->line;
    // The first turn: where the start straight stops running along +z, and where it ends.
    float turnIn = 0;
    while (line.directionAt(turnIn).z > 0.999f) turnIn += 1;
    float turnOut = turnIn;
    while (std::abs(line.curvatureAt(turnOut)) > 1e-3f || turnOut < turnIn + 5) turnOut += 1;
    const Vec3 after = line.directionAt(turnOut);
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
    float along = 0, widest = 0;
    int frames = 0;
    for (; frames < 60 * 40 && along < turnOut + 20; ++frames) {
        const Vec3 p = ride.position();
        along = line.nearestAround({p.x, p.z}, along, 30).along;
        const float speed = glm::length(ride.mc->rb->velocity());
        // Braking in time, from whatever speed the long straight gave.
        const float want = along > turnIn - 10 - speed * speed / 10 ? cornering : 1e9f;
        hold(gas, speed < want);
        hold(brake, speed > want + 1.5f);
        const Vec3 h = ride.heading();
        const Vec3 toTarget = line.pointAt(along + 8) - Vec3(p.x, line.pointAt(along + 8).y, p.z);
        const float side = glm::dot(Vec3(h.z, 0, -h.x), glm::normalize(toTarget));
        hold(right, side > 0.05f);
        hold(left, side < -0.05f);
        ride.world.advanceFrame(1.0f / 60);
        if (along > turnIn) widest = std::max(widest, line.nearestAround({p.x, p.z}, along, 30).distance);
    }
    EXPECT_GE(along, turnOut + 20) << kind << " after " << frames << " frames";
    // The lane is 5 m either side of the line; its berm rises from 5.5 m out.
    EXPECT_LT(widest, 8) << kind;
    EXPECT_GT(glm::dot(ride.heading(), after), 0.8f) << kind;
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
