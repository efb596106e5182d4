// The autopilot: a lap of every circuit on the SMX, the TRAIL and the QUAD with no crash, through
// the ride's own buttons alone; nothing pressed on a map without a circuit.
#include <gtest/gtest.h>

#include "Autopilot.h"
#include "RideWatch.h"
#include "content/GameSetup.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "profile/ProfileKeys.h"
#include "ride/LapTimer.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace dl::app {
namespace {

struct PilotedRide {
    World world;
    Autopilot pilot;
    MotoController* mc = nullptr;

    // The kind and map go into the profile before the scene loads, so the load can see them. The
    // controller is looked up only afterwards and stays null if the scene has none, which is why
    // the tests check it first.
    explicit PilotedRide(int map, std::string_view kind = kinds::smx) {
        setupGameWorld(world);
        RideWatch::install(world);
        profile::keys::numbie.set(world.profile(), std::string(kind));
        profile::keys::mapacode.set(world.profile(), map);
        world.loadSceneNow("Game");
        mc = world.findObjectOfType<MotoController>();
    }
    // The pilot sets the buttons before the step, so each frame runs on its own presses. The fixed
    // step keeps the ride independent of the machine's speed.
    void frame() {
        pilot.apply(world);
        world.advanceFrame(1.0f / 60);
    }
};

struct Ridden {
    int map;
    std::string_view kind;
};

class EveryCircuit : public ::testing::TestWithParam<Ridden> {};

TEST_P(EveryCircuit, TheAutopilotRidesALapWithoutACrash) {
    const auto [map, kind] = GetParam();
    PilotedRide ride(map, kind);
    ASSERT_NE(ride.mc, nullptr);
    auto* laps = ride.world.findObjectOfType<LapTimer>();
    ASSERT_NE(laps, nullptr);
    // Which of the ride's buttons it held at some time.
    bool throttle = false, brake = false, left = false, right = false;
    int frames = 0;
    // Gives up after 240 * 60 = 14400 frames, 240 simulated seconds, and otherwise stops at the
    // first lap.
    for (; frames < 240 * 60 && laps->laps() < 1; ++frames) {
        ride.frame();
        // Forward and right press as positive values, backward and left as negative ones. The
        // flags only gather, so one press anywhere in the lap is enough.
        throttle |= ride.mc->forward->buttonPressed > 0;
        brake |= ride.mc->backward->buttonPressed < 0;
        left |= ride.mc->left->buttonPressed < 0;
        right |= ride.mc->right->buttonPressed > 0;
    }
    EXPECT_EQ(laps->laps(), 1) << "after " << frames / 60 << " s";
    EXPECT_EQ(RideWatch::of(ride.world)->crashes(), 0);
    EXPECT_GT(laps->best(), 30);
    EXPECT_TRUE(throttle && brake && left && right);
}

// Three kinds on maps 5 to 9 give 15 rides.
std::vector<Ridden> circuitsAndKinds() {
    std::vector<Ridden> all;
    for (std::string_view kind : {kinds::smx, kinds::trail, kinds::quad})
        for (int map = 5; map <= 9; ++map) all.push_back({map, kind});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Tracks, EveryCircuit, ::testing::ValuesIn(circuitsAndKinds()), [](const auto& info) {
    return std::string(info.param.kind) + "_" + std::to_string(info.param.map);
});

TEST(Autopilot, PressesNothingOnAMapWithoutACircuit) {
    PilotedRide ride(2);
    ASSERT_NE(ride.mc, nullptr);
    for (int i = 0; i < 120; ++i) ride.frame();
    EXPECT_EQ(ride.mc->forward->buttonPressed, 0);
    // After two simulated seconds a small speed is still allowed, so the vehicle need not be
    // perfectly still.
    EXPECT_LT(glm::length(ride.mc->rb->velocity()), 0.3f);
}

}  // namespace
}  // namespace dl::app
