// Over track four's first kicker on full throttle the bikes dive nose first, the dirt bikes past
// vertical: while the rider is on, the bike must keep facing down the track, never turned round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RideWatch.h"
#include "content/GameSetup.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "support/Kinds.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace dl::test {
namespace {

// The right axis stays level however far the nose pitches, so its direction is the heading.
float heading(const Transform& t) {
    const Vec3 r = t.right();
    return std::atan2(-r.z, r.x) * kRad2Deg;
}

class KickerDive : public ::testing::TestWithParam<std::string> {};

TEST_P(KickerDive, KeepsItsHeadingWhileRidden) {
    World world;
    setupGameWorld(world);
    RideWatch::install(world);
    profile::keys::numbie.set(world.profile(), GetParam());
    profile::keys::mapacode.set(world.profile(), 8);
    world.loadSceneNow("Game");
    auto* mc = world.findObjectOfType<MotoController>();
    ASSERT_NE(mc, nullptr);
    ui::pointerDown(mc->forward->node());
    world.advanceFrame(1.0f / 60);
    const float start = heading(mc->transform());
    float turned = 0;
    for (int frame = 0; frame < 60 * 8 && RideWatch::of(world)->crashes() == 0; ++frame) {
        world.advanceFrame(1.0f / 60);
        turned = std::max(turned, std::abs(deltaAngle(start, heading(mc->transform()))));
    }
    EXPECT_GT(mc->transform().position().z, 25) << "never left the kicker";
    EXPECT_LE(turned, 20);
}

INSTANTIATE_TEST_SUITE_P(EveryTwoWheeler, KickerDive, ::testing::ValuesIn(twoWheeledKinds()), kindTestName);

}  // namespace
}  // namespace dl::test
