// Steady frames allocate nothing: a headless ride of the SMX on map 5 (throttle held, smoothed
// display on, as in the window) counts every heap allocation of its frames once settled:
// physics steps and contacts, the behaviours' ticks, the animation, the HUD's logic and the rear
// wheel's dust; braking slides on hard ground count the skid marks too; so do the garage left
// open and the online name labels over a HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "alloc/CountingAllocator.h"
#include "content/GameSetup.h"
#include "content/online/NameTags.h"
#include "content/maps/Maps.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "online/UsernameDisplay.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Text.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "ride/GroundSurface.h"
#include "ride/WheelEffects.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

TEST(CountingAllocator, SeesOperatorNewAndMalloc) {
    const long before = test::allocationCount();
    auto* volatile p = new int(3);
    delete p;
    void* (*volatile cMalloc)(std::size_t) = std::malloc;
    std::free(cMalloc(24));
    EXPECT_EQ(test::allocationCount() - before, 2);
}

// Counts the contacts that begin on the vehicle's bodies, so the counted frames are known to
// deliver some.
struct ContactCount : Behaviour {
    int* begun = nullptr;
    void onContact(const Contact&) override { ++*begun; }
};

// Allocations over `frames` frames, and the most one of them made. DL_TRACE_ALLOCATIONS=<count>
// prints where the first ones come from.
struct Counted {
    long total = 0, worst = 0;
};
Counted countFrames(World& world, int frames, float dt) {
    const char* trace = std::getenv("DL_TRACE_ALLOCATIONS");
    if (trace) test::traceAllocations(std::atoi(trace));
    Counted c;
    for (int f = 0; f < frames; ++f) {
        const long at = test::allocationCount();
        world.advanceFrame(dt);
        const long made = test::allocationCount() - at;
        c.total += made;
        c.worst = std::max(c.worst, made);
    }
    if (trace) test::traceAllocations(0);
    return c;
}

TEST(SteadyFrames, ARideOnMapFiveAllocatesNothing) {
    World world;
    setupGameWorld(world);
    profile::keys::numbie.set(world.profile(), "SMX");
    profile::keys::mapacode.set(world.profile(), 5);
    ASSERT_TRUE(world.loadSceneNow("Game"));
    PhysicsWorld::of(world)->smoothing = true;
    auto* mc = world.findObjectOfType<MotoController>();
    ASSERT_NE(mc, nullptr);
    int begun = 0;
    for (RigidBody* body : mc->node().getComponentsInChildren<RigidBody>())
        body->node().addComponent<ContactCount>()->begun = &begun;
    ui::pointerDown(mc->forward->node());
    // A first run down the start straight over both its tables settles every buffer and list at
    // its largest need, the gearbox in top gear; then the rider is put back on the start line at
    // that speed, and the frames counted fly the first table again and land.
    constexpr float kFrame = 1.0f / 60.0f;
    for (int f = 0; f < 600; ++f) world.advanceFrame(kFrame);
    mc->node().transform().setPosition(vec3::zero);
    const int contactsBefore = begun;
    const float speedBefore = glm::length(mc->rb->velocity());

    const Counted c = countFrames(world, 300, kFrame);
    EXPECT_EQ(c.total, 0) << "the worst frame made " << c.worst;
    // The frames counted rode on: contacts began, the vehicle kept its pace, dust flew.
    EXPECT_GT(begun, contactsBefore);
    auto* fx = mc->getComponent<WheelEffects>();
    ASSERT_NE(fx, nullptr);
    EXPECT_GT(fx->dust->alive(), 10);
    EXPECT_GT(speedBefore, 5.0f);
    EXPECT_GT(glm::length(mc->rb->velocity()), 5.0f);
}

// Throttle and brake in turn on hard ground: every braking lays skid marks, and no frame
// allocates for them.
TEST(SteadyFrames, BrakingSlidesOnHardGroundAllocateNothing) {
    World world;
    setupGameWorld(world);
    auto ground = buildFlatGround(world);
    auto* surfaces = ground->addComponent<GroundSurfaces>();
    surfaces->fallback.kind = Surface::Hard;
    world.addRoot(std::move(ground));
    Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
    ASSERT_NE(v, nullptr);
    auto* mc = v->getComponent<MotoController>();
    auto* fx = v->getComponent<WheelEffects>();
    ASSERT_NE(fx, nullptr);
    constexpr float kFrame = 1.0f / 60.0f;
    // Two seconds each way: up to speed, then braking to a crawl.
    auto cycle = [&](auto&& frames) {
        ui::pointerDown(mc->forward->node());
        frames(120);
        ui::pointerUp(mc->forward->node());
        ui::pointerDown(mc->backward->node());
        frames(120);
        ui::pointerUp(mc->backward->node());
    };
    auto run = [&](int n) {
        for (int f = 0; f < n; ++f) world.advanceFrame(kFrame);
    };
    cycle(run);
    ASSERT_GT(fx->skids->visible(), 3) << "braking marked the ground";
    Counted c;
    int mostMarks = 0;
    for (int k = 0; k < 3; ++k)
        cycle([&](int n) {
            // The frame a press lands in switches the brake light on or off (a node activated);
            // the steady frames are those after it.
            world.advanceFrame(kFrame);
            const Counted part = countFrames(world, n - 1, kFrame);
            c.total += part.total;
            c.worst = std::max(c.worst, part.worst);
            mostMarks = std::max(mostMarks, fx->skids->visible());
        });
    EXPECT_EQ(c.total, 0) << "the worst frame made " << c.worst;
    EXPECT_GT(mostMarks, 3);
    EXPECT_LE(fx->skids->visible(), fx->skids->capacity());
}

// Every kind, ridden on the flat ground with the throttle held: its rig, its crash status, its
// sound and its rider allocate nothing per frame either, once they have met their largest need.
class SteadyKind : public ::testing::TestWithParam<std::string> {};

TEST_P(SteadyKind, ARideOnTheFlatGroundAllocatesNothing) {
    World world;
    setupGameWorld(world);
    world.addRoot(buildFlatGround(world));
    Node* v = world.instantiate(vehicleTemplate(GetParam()), vec3::zero, identityQuat());
    ASSERT_NE(v, nullptr);
    auto* mc = v->getComponent<MotoController>();
    ASSERT_NE(mc, nullptr);
    ui::pointerDown(mc->forward->node());
    // Two seconds take it through its lower gears and every contact pair it will keep.
    constexpr float kFrame = 1.0f / 60.0f;
    for (int f = 0; f < 120; ++f) world.advanceFrame(kFrame);
    const Counted c = countFrames(world, 300, kFrame);
    EXPECT_EQ(c.total, 0) << "the worst frame made " << c.worst;
    EXPECT_GT(glm::length(mc->rb->velocity()), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SteadyKind, ::testing::ValuesIn(vehicleKinds()), [](const auto& info) {
    std::string n;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) n += c;
    return n;
});

// The garage as a player leaves it open: the showroom's switch and appliers and the camera's
// framing, all polling the profile every tick.
TEST(SteadyFrames, TheGarageAllocatesNothing) {
    World world;
    setupGameWorld(world);
    UiSystem::install(world).setScreenSize({1280, 720});
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    Node* open = world.find("garage");
    ASSERT_NE(open, nullptr);
    ui::pointerDown(*open);
    ui::pointerUp(*open);
    constexpr float kFrame = 1.0f / 60.0f;
    for (int f = 0; f < 120; ++f) world.advanceFrame(kFrame);
    const Counted c = countFrames(world, 300, kFrame);
    EXPECT_EQ(c.total, 0) << "the worst frame made " << c.worst;
}

// Other riders' names over a HUD: each frame places every label and keeps it off what the HUD
// draws, with nothing made anew.
TEST(SteadyFrames, NameTagsOverTheHudAllocateNothing) {
    World world;
    UiSystem::install(world).setScreenSize({1280, 720});
    world.createRoot("Main Camera")->addComponent<Camera>();
    Node* hud = world.createRoot("HudCanvas");
    hud->addComponent<Canvas>()->sortOrder = 5;
    Text* speed = hud->createChild("speed")->addComponent<Text>();
    speed->text = "88";
    Node* tags = world.createRoot("NameTagCanvas");
    tags->addComponent<Canvas>();
    tags->addComponent<NameTags>();
    for (int i = 0; i < 8; ++i) {
        Node* rider = world.createRoot("rider");
        rider->transform().setPosition({float(i) - 4, 0, 10});
        Text* label = rider->createChild("label")->addComponent<Text>();
        label->text = "<color=#ffff00>rider " + std::to_string(i) + "</color=#ffff00>";
        rider->addComponent<UsernameDisplay>()->text = label;
    }
    constexpr float kFrame = 1.0f / 60.0f;
    for (int f = 0; f < 10; ++f) world.advanceFrame(kFrame);
    const Counted c = countFrames(world, 120, kFrame);
    EXPECT_EQ(c.total, 0) << "the worst frame made " << c.worst;
}

}  // namespace
}  // namespace dl
