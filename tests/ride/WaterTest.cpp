// Water on a map: a vehicle in it is slowed by drag and throws spray; in deep water the ride
// ends in a crash the crash panel names.
#include <gtest/gtest.h>

#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/vehicle/RideViews.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Text.h"
#include "ride/Water.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

// Throttle held for four seconds on the flat ground, water standing `depth` deep over it.
struct Wade {
    float speed = 0;
    int sprayed = 0;  // the most droplets in flight at once
    bool crashed = false;
    std::string cause, panelSays;
};
Wade wade(float depth) {
    World world;
    setupGameWorld(world);
    world.addRoot(buildFlatGround(world));
    world.createRoot("Sea")->addComponent<Water>()->height = depth;
    Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
    addRideViews(world, *v);
    auto* mc = v->getComponent<MotoController>();
    ui::pointerDown(mc->forward->node());
    Wade w;
    auto* water = world.findObjectOfType<Water>();
    for (int i = 0; i < 200; ++i) {
        world.advanceFrame(0.02f);
        w.sprayed = std::max(w.sprayed, water->sprayInFlight());
    }
    w.speed = glm::length(mc->rb->velocity());
    auto* status = v->getComponent<CrashStatus>();
    w.crashed = status->dislodged;
    w.cause = std::string(status->cause);
    if (Node* cause = world.find("Cause")) w.panelSays = cause->getComponent<Text>()->text;
    return w;
}

TEST(Water, SlowsAndSpraysARiderInItAndDrownsOneInDeepWater) {
    const Wade dry = wade(-1), shallow = wade(0.3f), deep = wade(2);
    EXPECT_FALSE(dry.crashed);
    EXPECT_EQ(dry.sprayed, 0);
    EXPECT_GT(dry.speed, 12);
    EXPECT_FALSE(shallow.crashed);
    EXPECT_GT(shallow.sprayed, 3);
    EXPECT_LT(shallow.speed, dry.speed * 0.75f);
    EXPECT_GT(shallow.speed, 2) << "shallow water slows a rider, it does not stop one";
    EXPECT_TRUE(deep.crashed);
    EXPECT_EQ(deep.cause, Water::kCause);
    EXPECT_EQ(deep.panelSays, "In the water");
    EXPECT_EQ(dry.panelSays, "") << "the panel names no cause for a crash that has none";
}

}  // namespace
}  // namespace dl
