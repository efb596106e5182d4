// A full room without a room: 48 other players' copies parked ahead of the ridden vehicle, one of
// every kind in turn. Headless, what is parked; under Xvfb (skipped with no display), that the
// whole room draws within a phone's budget of draws and looks as its parts drawn one by one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/online/OnlineVehicles.h"
#include "content/vehicle/VehicleCatalogue.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/render/Camera.h"
#include "platform/render/MergedModel.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

// Sets up one ridden vehicle at the origin on flat ground with a full set of parked copies ahead
// of it, shared by both tests. The first test inspects the copies without a window. The second
// renders the same room twice, first with merged models and then part by part, and compares draw
// counts and pixels.
struct FullRoom {
    World world;
    net::NullRoomService rooms;
    Node* ridden = nullptr;
    std::vector<Node*> copies;

    FullRoom() {
        setupGameWorld(world);
        world.addRoot(buildFlatGround(world));
        ridden = world.instantiate(vehicleTemplate(vehicleCatalogue()[0]), vec3::zero, identityQuat());
        // Asks for five more than the limit, so the size check in the first test proves that the
        // count is capped.
        copies = placeParkedCopies(world, rooms, vec3::zero, kMaxParkedCopies + 5);
    }
};

TEST(FullRoom, ParksAsManyCopiesAsARoomHoldsOfEveryKindAhead) {
    FullRoom room;
    ASSERT_NE(room.ridden, nullptr);
    ASSERT_EQ(room.copies.size(), std::size_t(kMaxParkedCopies));
    std::set<std::string> kinds;
    for (Node* c : room.copies) {
        kinds.insert(c->sourceTemplate()->name);
        const Vec3 at = c->transform().position();
        EXPECT_GE(at.z, 8.f);
        EXPECT_GT(std::abs(at.x), 2.f) << "the ridden vehicle's lane stays free";
        auto* mc = c->getComponent<MotoController>();
        ASSERT_NE(mc, nullptr);
        EXPECT_FALSE(mc->enabled()) << "parked: its owner rides it";
        for (MergedRenderer* m : c->getComponentsInChildren<MergedRenderer>()) EXPECT_TRUE(m->enabled());
    }
    // The set drops repeats, so the sizes match only if the copies cover the whole catalogue.
    EXPECT_EQ(kinds.size(), vehicleCatalogue().size());
}

TEST(FullRoomWindow, FortyNineVehiclesDrawWithinAPhonesBudgetAndLookAsTheirParts) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    // Declared before the room so that it outlives the world whose renderer draws into it.
    Window window(WindowOptions::offscreen(640, 360));
    ASSERT_TRUE(window.isOpen()) << window.error();
    FullRoom room;
    Renderer* renderer = installRenderer(room.world, window);
    ASSERT_TRUE(renderer->ok());
    Node* sun = room.world.createRoot("Sun");
    sun->transform().setRotation(quatFromEuler(50, -30, 0));
    sun->addComponent<Light>();
    Node* cam = room.world.createRoot("Camera");
    cam->transform().setPosition({0, 6, -16});
    // Looks about 7 degrees down: from 6 m up, the view's centre meets the ground 48 m ahead, at z
    // = 32.
    cam->transform().setRotation(lookRotation(glm::normalize(Vec3(0, -5, 40))));
    cam->addComponent<Camera>()->depth = 10;  // over the ridden vehicle's own
    room.world.advanceFrame(1.f / 60);
    room.world.advanceFrame(1.f / 60);
    const RenderStats merged = renderer->stats();
    // 49 vehicles with a rider each make 98 models, counted once whether drawn in full or in far
    // detail.
    EXPECT_EQ(merged.fullCopies + merged.farCopies, 98) << "every vehicle and rider in view";
    EXPECT_GT(merged.farCopies, 0);
    EXPECT_LE(merged.drawCalls + merged.shadowDrawCalls, 400);
    // Read before the next frame, which draws over this picture.
    const PixelImage picture = window.readPixels();

    // With the merged models off, the separate parts draw instead, which the count of over 2000
    // confirms.
    for (MergedRenderer* m : room.world.findObjectsOfType<MergedRenderer>()) m->setEnabled(false);
    renderer->settings.farDetailDistance = 0;  // the far copies in full too, as before merging
    room.world.advanceFrame(1.f / 60);
    EXPECT_GT(renderer->stats().drawCalls, 2000) << "part by part";
    const PixelImage partByPart = window.readPixels();
    long differing = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char *p = picture.pixel(x, y), *q = partByPart.pixel(x, y);
            // Sums the three channel differences: 16 in each gives 48 and still passes, 17 in each
            // gives 51 and counts.
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 48) ++differing;
        }
    // Of 230400 pixels, fewer than 2304 may differ.
    EXPECT_LT(double(differing) / double(picture.width * picture.height), 0.01);
}

}  // namespace
}  // namespace dl
