// What the ride's effects cost a frame: the rear wheel's effects in the simulation (a ride on dirt
// with them on and off), each pool's own tick full, and each pool drawn full at 1280 x 720 beside
// the same frame without it. The drawing needs a display: xvfb-run -a -s "-screen 0 1280x720x24"
// build/bin/bench_effects
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "FrameTiming.h"
#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/widgets/Widget.h"
#include "ride/GroundSurface.h"
#include "ride/WheelEffects.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace {

using namespace dl;

constexpr float kDt = 1.0f / 60.0f;
enum Pool { None, Dust, Spray, Puffs, Skids, All };
const WheelEffects kSizes;  // the pools' sizes as every vehicle has them

// The SMX on the flat ground, taken for dirt, throttle held; back to the start every ten seconds.
struct DirtRide {
    World world;
    MotoController* mc = nullptr;
    WheelEffects* fx = nullptr;
    long frames = 0;
    DirtRide() {
        setupGameWorld(world);
        auto ground = buildFlatGround(world);
        ground->addComponent<GroundSurfaces>()->fallback = {Surface::Dirt, {0.58f, 0.43f, 0.28f, 1}};
        world.addRoot(std::move(ground));
        Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
        mc = v->getComponent<MotoController>();
        fx = v->getComponent<WheelEffects>();
        ui::pointerDown(mc->forward->node());
        for (int i = 0; i < 120; ++i) world.advanceFrame(kDt);
    }
    void frame(benchmark::State& state) {
        if (++frames % 600 == 0) {
            state.PauseTiming();
            mc->transform().setPosition(vec3::zero);
            state.ResumeTiming();
        }
        world.advanceFrame(kDt);
    }
};

// The World's frame of that ride with the wheel's effects (argument 1) and without (0).
void BM_DirtRideFrame(benchmark::State& state) {
    DirtRide ride;
    ride.fx->setEnabled(state.range(0) != 0);
    for (auto _ : state) ride.frame(state);
    state.counters["particles"] = double(ride.fx->particles());
}
BENCHMARK(BM_DirtRideFrame)->ArgName("effects")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Pools filled to their sizes with long-lived quads, and marks along two lines, ahead of a camera.
struct Pools {
    Particles* dust = nullptr;
    Particles* spray = nullptr;
    Particles* puffs = nullptr;
    SkidMarks* skids = nullptr;
    explicit Pools(World& world) {
        Node* n = world.createRoot("Pools");
        dust = n->addComponent<Particles>();
        spray = n->addComponent<Particles>();
        puffs = n->addComponent<Particles>();
        skids = n->addComponent<SkidMarks>();
        dust->reserve(kSizes.dustCapacity);
        spray->reserve(kSizes.sprayCapacity);
        puffs->reserve(kSizes.puffCapacity);
        skids->reserve(kSizes.skidCapacity);
        spray->gravity = 0;  // held in the air for the picture, as much as flies at once
        std::uint32_t seed = 3;
        auto noise = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        const Vec4 dirt{0.75f, 0.65f, 0.52f, 0.7f}, water{0.9f, 0.95f, 1, 0.55f};
        for (int i = 0; i < dust->capacity(); ++i)
            dust->emit({(noise() - 0.5f) * 3, 0.3f + noise(), 2 + noise() * 18}, vec3::zero, 0.4f + noise() * 0.8f, 0,
                       1e6f, dirt);
        for (int i = 0; i < spray->capacity(); ++i)
            spray->emit({(noise() - 0.5f) * 3, 0.2f + noise(), 3 + noise() * 6}, vec3::zero, 0.15f, 0, 1e6f, water);
        for (int i = 0; i < puffs->capacity(); ++i)
            puffs->emit({(noise() - 0.5f) * 4, 0.3f, 6 + noise() * 3}, vec3::zero, 0.4f + noise() * 0.3f, 0, 1e6f,
                        dirt);
        for (int i = 0; i < skids->capacity(); ++i) {
            const float z = float(i / 2) * 0.3f, x = (i % 2 ? 0.6f : -0.6f);
            skids->add({x, 0, z}, {x, 0, z + 0.3f}, {0, 1, 0}, 0.13f, 0.75f);
        }
        skids->fadeAfter = 1e6f;
    }
    void only(int which) {
        dust->setEnabled(which == Dust || which == All);
        spray->setEnabled(which == Spray || which == All);
        puffs->setEnabled(which == Puffs || which == All);
        skids->setEnabled(which == Skids || which == All);
    }
};

// One pool's tick, full: every quad moved, grown and aged (argument: the pool).
void BM_PoolTick(benchmark::State& state) {
    World world;
    Pools pools(world);
    world.advanceFrame(kDt);
    Behaviour* pool = state.range(0) == Dust    ? static_cast<Behaviour*>(pools.dust)
                      : state.range(0) == Spray ? static_cast<Behaviour*>(pools.spray)
                      : state.range(0) == Puffs ? static_cast<Behaviour*>(pools.puffs)
                                                : static_cast<Behaviour*>(pools.skids);
    for (auto _ : state) pool->frameTick();
}
BENCHMARK(BM_PoolTick)->ArgName("pool")->DenseRange(Dust, Skids)->Unit(benchmark::kMicrosecond);

// The 3D frame with no pool (0), each pool alone (1 dust, 2 spray, 3 puffs, 4 skid marks) and all
// (5), at High.
void BM_EffectsRendering(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    auto o = WindowOptions::offscreen(1280, 720);
    o.hidden = false;
    Window window(o);
    World world;
    setupGameWorld(world);
    Renderer* renderer = installRenderer(world, window);
    if (!window.isOpen() || !renderer->ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    world.addRoot(buildFlatGround(world));
    Node* sun = world.createRoot("Sun");
    sun->transform().setRotation(quatFromEuler(50, -30, 0));
    sun->addComponent<Light>();
    Node* cam = world.createRoot("Camera");
    cam->transform().setPosition({0, 2.5f, -4});
    cam->transform().setRotation(quatFromEuler(12, 0, 0));
    cam->addComponent<Camera>();
    Pools pools(world);
    pools.only(int(state.range(0)));
    for (int i = 0; i < 10; ++i) world.advanceFrame(kDt);
    glFinish();
    bench::timeFrames(state, [&] { renderer->render(world); });
    state.counters["quads"] = renderer->stats().effects;
}
BENCHMARK(BM_EffectsRendering)->ArgName("pool")->DenseRange(None, All)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
