// Several vehicles share one World (online rooms): every behaviour that means "my vehicle" must
// bind to the vehicle it was built into, whichever was created first.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/vehicle/RideViews.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "rider/MotoAnimController.h"
#include "rider/MotoRagdollJointImitation.h"
#include "vehicle/MotoController.h"
#include "vehicle/MotoSound.h"
#include "vehicle/MotoStatus.h"
#include "vehicle/MotoSuspensionManager.h"

namespace dl {
namespace {

struct ThreeVehicles : ::testing::Test {
    World world;
    // The SMX last: it alone throws its rider, and a scene-wide look-up finds the first vehicle.
    std::array<std::string, 3> kinds{"QUAD", "KART", "SMX"};
    std::array<Node*, 3> roots{};
    std::array<MotoController*, 3> controllers{};

    void SetUp() override {
        setupGameWorld(world);
        world.addRoot(buildFlatGround(world));
        for (int i = 0; i < 3; ++i) {
            roots[i] = world.instantiate(vehicleTemplate(kinds[i]), Vec3(12.0f * i, 0, 0), identityQuat());
            ASSERT_NE(roots[i], nullptr) << kinds[i];
            controllers[i] = roots[i]->getComponent<MotoController>();
            ASSERT_NE(controllers[i], nullptr) << kinds[i];
            // Not every kind's template carries these; each copy is bound the same way.
            if (!roots[i]->getComponent<MotoSound>()) roots[i]->addComponent<MotoSound>();
            roots[i]->addComponent<MotoSuspensionManager>();
        }
        for (int f = 0; f < 10; ++f) world.advanceFrame(1.0f / 60.0f);
    }
};

TEST_F(ThreeVehicles, SoundSuspensionAndRiderFollowTheirOwnController) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kinds[i]);
        auto* sound = roots[i]->getComponent<MotoSound>();
        auto* suspension = roots[i]->getComponent<MotoSuspensionManager>();
        auto* anim = roots[i]->getComponentInChildren<MotoAnimController>(true);
        ASSERT_TRUE(sound && suspension && anim);
        EXPECT_EQ(sound->controller(), controllers[i]);
        EXPECT_EQ(suspension->controller(), controllers[i]);
        EXPECT_EQ(anim->controller(), controllers[i]);
    }
}

TEST_F(ThreeVehicles, AThrownRiderLeavesItsOwnVehicleAndFollowsItsOwnAnimation) {
    addRideViews(world, *roots[2]);  // a crash needs its crash camera
    auto* status = roots[2]->getComponent<MotoStatus>();
    ASSERT_NE(status, nullptr);
    status->dislodged = true;
    world.advanceFrame(1.0f / 60.0f);
    world.advanceFrame(1.0f / 60.0f);
    Node* body = status->instantiatedRagdoll.get();
    ASSERT_NE(body, nullptr);
    auto* imitation = body->getComponent<MotoRagdollJointImitation>();
    ASSERT_NE(imitation, nullptr);
    EXPECT_EQ(imitation->controller(), controllers[2]);
    ASSERT_NE(imitation->characterCopyAnimations(), nullptr);
    EXPECT_EQ(imitation->characterCopyAnimations()->root(), roots[2]);
    // Thrown from its own seat, not from the first vehicle's.
    EXPECT_NEAR(body->transform().position().x, roots[2]->transform().position().x, 2.0f);
}

}  // namespace
}  // namespace dl
