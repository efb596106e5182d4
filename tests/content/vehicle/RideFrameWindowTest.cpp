// The ride as a player sees it, drawn by the real renderer under Xvfb; skipped with no display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/GameSetup.h"
#include "platform/engine/Node.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "support/FrameCheck.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

TEST(RideFrameWindow, TheVehicleIsDrawnNearTheMiddleOfTheFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    Window window(WindowOptions::offscreen(1280, 720));
    ASSERT_TRUE(window.isOpen()) << window.error();
    World world;
    setupGameWorld(world);
    Renderer* renderer = installRenderer(world, window);
    ASSERT_TRUE(renderer->ok());
    profile::keys::mapacode.set(world.profile(), 5);  // as the menu's Play leaves it
    ASSERT_TRUE(world.loadSceneNow("Game"));
    auto* mc = world.findObjectOfType<MotoController>();
    ASSERT_NE(mc, nullptr) << "the ride has no vehicle";
    // The ride opens in first person; the view button brings the chase camera, bike and rider in view.
    Node* view = world.find("view");
    ASSERT_NE(view, nullptr) << "the ride has no view button";
    ui::pointerDown(*view);
    ui::pointerUp(*view);

    // A second of riding at rest: the vehicle has settled on the ground and the cameras follow.
    FrameCheck check = checkSubjectInFrame(world, window, mc->node(), 60);
    EXPECT_TRUE(check.notBlank) << check.describe();
    EXPECT_TRUE(check.subjectNearCentre) << check.describe();
    EXPECT_GT(check.subjectCoverage, 0.005f) << "the vehicle should be big enough to read: " << check.describe();
    EXPECT_TRUE(renderer->stats().hadCamera);
}

}  // namespace
}  // namespace dl
