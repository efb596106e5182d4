// A full frame of the ride at 1280 x 720 in a real window: simulation (the World's frame without
// drawing), rendering (the 3D scene, flushed to the GPU) and the whole frame with the HUD and the
// swap. Run it under Xvfb: xvfb-run -a -s "-screen 0 1280x720x24" build/bin/bench_frame
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "FrameTiming.h"
#include "Session.h"
#include "content/GameSetup.h"
#include "platform/render/MergedModel.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/draw/UiRenderer.h"
#include "profile/ProfileKeys.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Map 5 (or another) on the SMX with the throttle held, as a player rides it; back to the start
// every ten seconds so the vehicle stays on the track.
struct RideRig {
    std::unique_ptr<dl::Window> window;
    std::unique_ptr<dl::World> world;
    std::unique_ptr<dl::UiLayer> ui;
    std::unique_ptr<dl::app::InputScript> script;
    dl::Renderer* renderer = nullptr;
    long framesSinceStart = 0;
    int map = 5;
    bool ok = false;

    RideRig() {
        if (!std::getenv("DISPLAY")) return;
        auto o = dl::WindowOptions::offscreen(1280, 720);
        o.hidden = false;
        window = std::make_unique<dl::Window>(o);
        if (!window->isOpen()) return;
        world = std::make_unique<dl::World>();
        dl::setupGameWorld(*world);
        renderer = dl::installRenderer(*world, *window);
        ui = std::make_unique<dl::UiLayer>(*world, *window);
        ok = renderer->ok() && restart();
    }

    // Rides `number` from its start, unless already there.
    bool ride(int number) {
        if (number == map) return true;
        map = number;
        return restart();
    }

    bool restart() {
        dl::profile::keys::mapacode.set(world->profile(), map);
        if (!world->loadSceneNow("Game")) return false;
        // Throttle held, seen from the chase camera as the recorded figures were.
        dl::app::ScriptedInput press, view;
        press.button = "forward";
        view.button = "view";
        script = std::make_unique<dl::app::InputScript>(std::vector{press, view});
        std::string error;
        if (!script->apply(*world, kDt, error)) return false;
        framesSinceStart = 0;
        // Warm up: shaders compiled, meshes and textures uploaded, the vehicle rolling.
        for (int i = 0; i < 30; ++i) frame();
        glFinish();
        return true;
    }

    void frame() {
        std::string error;
        script->apply(*world, kDt, error);
        world->advanceFrame(kDt);
        ++framesSinceStart;
    }

    void keepOnTrack(benchmark::State& state) {
        if (framesSinceStart < 600) return;
        state.PauseTiming();
        restart();
        state.ResumeTiming();
    }
};

RideRig& rig() {
    static RideRig r;
    return r;
}

bool ready(benchmark::State& state) {
    if (rig().ok) return true;
    state.SkipWithError("needs a display (run under xvfb-run) and the ride scene");
    return false;
}

void BM_FrameSimulation(benchmark::State& state) {
    if (!ready(state)) return;
    auto& r = rig();
    if (!r.ride(5)) return state.SkipWithError("map 5 did not load");
    r.world->removeSystem(r.renderer);
    for (auto _ : state) {
        r.frame();
        r.keepOnTrack(state);
    }
    r.world->addSystem(r.renderer);
}

// The 3D frame of the rig's ride at a quality level (0 Low .. 3 Ultra; 2 as shipped), and at
// High, for `without` 1, 2 or 3, without multisampling, without the shadow map, or without the
// merged models (each vehicle and rider drawn part by part, as before they were merged).
void measureRendering(benchmark::State& state, RideRig& r, int level, int without) {
    const dl::RenderSettings saved = r.renderer->settings;
    const int savedLevel = r.world->qualityLevel;
    r.world->qualityLevel = level;
    if (without == 1) r.renderer->settings.msaaSamples = 0;
    if (without == 2) r.renderer->settings.shadowDistance = 0;
    const auto merged = r.world->findObjectsOfType<dl::MergedRenderer>();
    for (dl::MergedRenderer* m : merged) m->setEnabled(without != 3);
    r.renderer->render(*r.world);  // targets and shadow map made for the level before timing
    glFinish();
    dl::bench::timeFrames(state, [&] { r.renderer->render(*r.world); });
    state.counters["draws"] = r.renderer->stats().drawCalls;
    state.counters["shadowDraws"] = r.renderer->stats().shadowDrawCalls;
    for (dl::MergedRenderer* m : merged) m->setEnabled(true);
    r.renderer->settings = saved;
    r.world->qualityLevel = savedLevel;
}

// Arguments: the quality level, then 0 or what High goes without (measureRendering); map 5.
void BM_FrameRendering(benchmark::State& state) {
    if (!ready(state)) return;
    auto& r = rig();
    if (!r.ride(5)) return state.SkipWithError("map 5 did not load");
    measureRendering(state, r, int(state.range(0)), int(state.range(1)));
}

// Arguments: the map, then the quality level. The island, map 1, is the heaviest to draw.
void BM_FrameRenderingOnMap(benchmark::State& state) {
    if (!ready(state)) return;
    auto& r = rig();
    if (!r.ride(int(state.range(0)))) return state.SkipWithError("the map did not load");
    measureRendering(state, r, int(state.range(1)), 0);
}

void BM_FrameFull(benchmark::State& state) {
    if (!ready(state)) return;
    auto& r = rig();
    if (!r.ride(5)) return state.SkipWithError("map 5 did not load");
    for (auto _ : state) {
        r.window->pumpEvents(r.world.get());
        r.frame();
        r.window->drawOverlays();
        r.window->swap();
        glFinish();
        r.keepOnTrack(state);
    }
}

// The GPU works while the CPU waits in glFinish: wall time is the measure.
BENCHMARK(BM_FrameSimulation)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameRendering)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->ArgNames({"level", "without"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({2, 3});
BENCHMARK(BM_FrameRenderingOnMap)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->ArgNames({"map", "level"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({1, 3});
BENCHMARK(BM_FrameFull)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
