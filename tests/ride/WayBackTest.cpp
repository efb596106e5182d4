// The way back on a real ride: after its fade the rider stands on the circuit's centre line
// behind where they were, facing along it, at rest and on level ground, back on the vehicle if
// crashed; on a map without a circuit, at the start. The pause panel's button resumes first.
#include <gtest/gtest.h>

#include "content/GameSetup.h"
#include "flow/PauseMenu.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "ride/Circuit.h"
#include "ride/WayBack.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

struct MapRide {
    World world;
    MotoController* mc = nullptr;
    WayBack* back = nullptr;
    Circuit* circuit = nullptr;

    explicit MapRide(int map) {
        setupGameWorld(world);
        profile::keys::mapacode.set(world.profile(), map);
        world.loadSceneNow("Game");
        mc = world.findObjectOfType<MotoController>();
        back = world.findObjectOfType<WayBack>();
        circuit = Circuit::of(world);
        for (int i = 0; i < 30; ++i) world.advanceFrame(0.02f);
    }
    Node& vehicle() { return mc->node(); }
    // Puts the vehicle down off the line and sets it moving, as a rider who ran wide would be.
    void putAt(const Vec3& p) {
        vehicle().transform().setPositionAndRotation(p + Vec3(0, 0.3f, 0), quatFromEuler(0, 70, 0));
        mc->rb->setVelocity({6, 0, 3});
        world.advanceFrame(0.02f);
    }
    // Presses the way back and rides out its fade.
    void wayBack() {
        back->ToTrack();
        for (int i = 0; i < 100 && back->busy(); ++i) world.advanceFrame(0.02f);
    }
};

TEST(WayBack, PutsTheRiderOnTheLineBehindThemFacingAlongItAtRest) {
    MapRide ride(5);
    ASSERT_NE(ride.back, nullptr);
    ASSERT_NE(ride.circuit, nullptr);
    const CentreLine& line = ride.circuit->line;
    struct Case {
        float along, offset;
        float from, to;  // where along the line the rider may be put
    } cases[] = {
        {110, 7, 100, 107},   // wide of the start straight
        {264, -4, 254, 261},  // just past the big table
        {42, 0, -60, 29},     // on the first table: back off it, to the lane at its foot
    };
    for (const Case& c : cases) {
        const Vec3 d = line.directionAt(c.along);
        ride.putAt(line.pointAt(c.along) + Vec3(d.z, 0, -d.x) * c.offset);
        ride.wayBack();
        EXPECT_FALSE(ride.back->busy());
        const Vec3 p = ride.vehicle().transform().position();
        const CentreLine::Place at = line.nearest({p.x, p.z});
        EXPECT_LT(at.distance, 0.3f) << c.along;
        float along = at.along > line.length() / 2 ? at.along - line.length() : at.along;
        EXPECT_GE(along, c.from) << c.along;
        EXPECT_LE(along, c.to) << c.along;
        // Heading along the line; the soft rear settles the nose a few degrees, which is no heading.
        const Vec3 f = ride.vehicle().transform().forward();
        const Vec3 dir = line.directionAt(at.along);
        EXPECT_GT(glm::dot(glm::normalize(Vec3{f.x, 0, f.z}), glm::normalize(Vec3{dir.x, 0, dir.z})), 0.99f) << c.along;
        EXPECT_LT(glm::length(ride.mc->rb->velocity()), 0.5f) << c.along;
        EXPECT_NEAR(p.y, at.point.y, 0.3f) << c.along << ": on the lane, not on a jump";
    }
}

TEST(WayBack, PutsACrashedRiderBackOnTheVehicle) {
    MapRide ride(5);
    auto* status = ride.vehicle().getComponent<CrashStatus>();
    ASSERT_NE(status, nullptr);
    status->crash("test");
    ride.world.advanceFrame(0.02f);
    ASSERT_TRUE(status->dislodged);
    ride.wayBack();
    EXPECT_FALSE(status->dislodged);
    EXPECT_TRUE(status->cause.empty());
    EXPECT_TRUE(ride.mc->isActiveAndEnabled());
}

TEST(WayBack, OnAMapWithoutACircuitGoesBackToTheStart) {
    MapRide ride(2);
    ASSERT_NE(ride.back, nullptr);
    EXPECT_EQ(ride.circuit, nullptr);
    ride.putAt({30, 0, 50});
    ride.wayBack();
    EXPECT_LT(glm::length(ride.vehicle().transform().position()), 0.3f);
    const Vec3 f = ride.vehicle().transform().forward();
    EXPECT_GT(glm::normalize(Vec3{f.x, 0, f.z}).z, 0.999f);
}

TEST(WayBack, ThePausePanelsButtonResumesTheRideAndGoesBack) {
    MapRide ride(5);
    ride.putAt(ride.circuit->line.pointAt(150) + Vec3(6, 0, 0));
    auto* pause = ride.world.findObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    pause->Pause();
    Node* button = ride.world.find("totrack");
    ASSERT_NE(button, nullptr);
    ui::pointerDown(*button);
    ui::pointerUp(*button);
    EXPECT_EQ(ride.world.time().timeScale, 1);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_TRUE(ride.back->busy());
    for (int i = 0; i < 100 && ride.back->busy(); ++i) ride.world.advanceFrame(0.02f);
    EXPECT_LT(
        ride.circuit->line.nearest({ride.vehicle().transform().position().x, ride.vehicle().transform().position().z})
            .distance,
        0.3f);
}

}  // namespace
}  // namespace dl
