// What a map costs: a ride frame on each map against the flat practice ground (0), and building
// a map from its file.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/GameSetup.h"
#include "content/maps/MapCatalogue.h"
#include "content/maps/Maps.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace {

using namespace dl;

constexpr float kFrame = 1.0f / 60.0f;
// Five seconds down each start straight, then again: the same stretch every run, and no crash
// (a thrown rider costs the same anywhere) in it.
constexpr long kRideFrames = 300;

struct MapRide {
    World world;
    long frame = 0;
    explicit MapRide(int map) {
        setupGameWorld(world);
        world.addRoot(map == 0 ? buildFlatGround(world) : mapTemplate(map).build(world));
        Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
        if (auto* mc = v ? v->getComponent<MotoController>() : nullptr) ui::pointerDown(mc->forward->node());
    }
};

void BM_MapRideFrame(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    auto ride = std::make_unique<MapRide>(map);
    for (auto _ : state) {
        ride->world.advanceFrame(kFrame);
        if (++ride->frame == kRideFrames) {
            state.PauseTiming();
            ride = std::make_unique<MapRide>(map);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MapRideFrame)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

void BM_MapBuild(benchmark::State& state) {
    World world;
    const Template t = mapTemplate(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(t.build(world));
}
BENCHMARK(BM_MapBuild)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

}  // namespace
