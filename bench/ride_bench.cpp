// Frame cost of rides as the headless runner runs them, the autopilot's laps of the circuits, and
// many vehicles in one World (the online room's worst case): what each extra vehicle adds to a
// frame of simulation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "Trace.h"
#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "ride/LapTimer.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace {

using namespace dl;

constexpr float kFrame = 1.0f / 60.0f;
// A ride starts again after this many frames, so every run rides the same stretch.
constexpr long kRideFrames = 1200;

// The runner's ride: the SMX on map 5, throttle held from the start, and a trace line per frame.
struct RunnerRide {
    World world;
    long frame = 0;
    RunnerRide() {
        setupGameWorld(world);
        profile::keys::numbie.set(world.profile(), "SMX");
        profile::keys::mapacode.set(world.profile(), 5);
        world.loadSceneNow("Game");
        if (auto* mc = world.findObjectOfType<MotoController>()) ui::pointerDown(mc->forward->node());
    }
};

void BM_RunnerFrame(benchmark::State& state) {
    auto ride = std::make_unique<RunnerRide>();
    std::size_t bytes = 0;
    for (auto _ : state) {
        ride->world.advanceFrame(kFrame);
        bytes += app::traceLine(ride->world, ++ride->frame).size();
        if (ride->frame == kRideFrames) {
            state.PauseTiming();
            ride = std::make_unique<RunnerRide>();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

// The SMX on a circuit (maps 5 to 9) with the autopilot at the controls, its lap timer running:
// a frame of the first lap, the lap ridden again once done.
struct PilotedLap {
    World world;
    app::Autopilot pilot;
    LapTimer* laps = nullptr;
    explicit PilotedLap(int map) {
        setupGameWorld(world);
        profile::keys::mapacode.set(world.profile(), map);
        world.loadSceneNow("Game");
        laps = world.findObjectOfType<LapTimer>();
    }
};

void BM_AutopilotLapFrame(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    auto ride = std::make_unique<PilotedLap>(map);
    if (!ride->laps) return state.SkipWithError("the map has no circuit");
    for (auto _ : state) {
        ride->pilot.apply(ride->world);
        ride->world.advanceFrame(kFrame);
        if (ride->laps->laps() > 0) {
            state.PauseTiming();
            ride = std::make_unique<PilotedLap>(map);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AutopilotLapFrame)->DenseRange(5, 9)->Unit(benchmark::kMicrosecond);

// N SMX on the flat ground, eight abreast 6 m apart and rows 8 m behind each other, each with its
// own throttle held. They ride straight at the same pace, so no two vehicles' bounding boxes meet:
// a room's riders start closer (the spawn area is 20 m by 16 m) but spread out.
struct Convoy {
    World world;
    long frame = 0;
    explicit Convoy(int n) {
        setupGameWorld(world);
        world.addRoot(buildFlatGround(world));
        for (int i = 0; i < n; ++i) {
            const float x = (float(i % 8) - 3.5f) * 6.0f, z = -600.0f + float(i / 8) * 8.0f;
            Node* v = world.instantiate(vehicleTemplate("SMX"), Vec3(x, 0, z), identityQuat());
            if (auto* mc = v ? v->getComponent<MotoController>() : nullptr) ui::pointerDown(mc->forward->node());
        }
    }
};

void BM_VehiclesFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto convoy = std::make_unique<Convoy>(n);
    for (auto _ : state) {
        convoy->world.advanceFrame(kFrame);
        if (++convoy->frame == kRideFrames) {
            state.PauseTiming();
            convoy = std::make_unique<Convoy>(n);
            state.ResumeTiming();
        }
    }
    state.counters["perVehicle"] = benchmark::Counter(double(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Whole rides at every count, about as many vehicle-frames each: a frame's cost changes along the
// ride, and a run cut off by time would measure only the start of the ride for many vehicles and
// the whole of it for one.
constexpr int kMostVehicles = 48;
[[maybe_unused]] const bool kVehicleCounts = [] {
    for (int n : {1, 8, 16, kMostVehicles})
        benchmark::RegisterBenchmark("BM_VehiclesFrame", BM_VehiclesFrame)
            ->Arg(n)
            ->Iterations(kRideFrames * (kMostVehicles / n))
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
