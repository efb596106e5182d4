// One game physics step (4 × 0.005 s) of a wheeled rig on a ground with four ray casts: through
// our layer, and the same rig in bare Bullet, side by side in one run.
#include <benchmark/benchmark.h>

#include <memory>

#include "BareRig.h"
#include "support/WheeledRig.h"

namespace {

using namespace dl;

constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 1000;  // 600 m at 30 m/s: well within the ground

void OurLayer(benchmark::State& state) {
    std::unique_ptr<World> world;
    int steps = kStepsPerRun;
    for (auto _ : state) {
        if (steps == kStepsPerRun) {
            state.PauseTiming();
            world = std::make_unique<World>();
            PhysicsWorld::install(*world);
            rig::buildGround(*world, false);
            rig::buildRig(*world, 30);
            world->advanceFrame(kStep);
            steps = 0;
            state.ResumeTiming();
        }
        world->advanceFrame(kStep);
        ++steps;
    }
}
BENCHMARK(OurLayer);

void BareBullet(benchmark::State& state) {
    std::unique_ptr<bench::BareRig> rig;
    int steps = kStepsPerRun;
    for (auto _ : state) {
        if (steps == kStepsPerRun) {
            state.PauseTiming();
            rig = std::make_unique<bench::BareRig>();
            rig->stepOnce();
            steps = 0;
            state.ResumeTiming();
        }
        rig->stepOnce();
        ++steps;
    }
}
BENCHMARK(BareBullet);

}  // namespace
