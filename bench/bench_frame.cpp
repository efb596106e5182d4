// A full frame at 1280 x 720 in a real window: simulation (the World's frame without drawing),
// rendering (the 3D scene, flushed to the GPU) and both together with the screen swap. Run it
// under Xvfb: xvfb-run -a -s "-screen 0 1280x720x24" build/bin/bench_frame
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/ShowcaseScene.h"
#include "platform/render/Window.h"

namespace {

struct FrameRig {
    std::unique_ptr<dl::Window> window;
    std::unique_ptr<dl::World> world;
    dl::Renderer* renderer = nullptr;
    bool ok = false;

    FrameRig() {
        if (!std::getenv("DISPLAY")) return;
        dl::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.resizable = false;
        o.vsync = false;
        window = std::make_unique<dl::Window>(o);
        if (!window->isOpen()) return;
        world = std::make_unique<dl::World>();
        dl::registerShowcaseScene(*world);
        renderer = dl::installRenderer(*world, *window);
        ok = renderer->ok() && world->loadSceneNow(dl::kShowcaseScene);
        // Warm up: shaders compiled, meshes and textures uploaded.
        for (int i = 0; ok && i < 10; ++i) world->advanceFrame(1.0f / 60.0f);
        glFinish();
    }
};

FrameRig& rig() {
    static FrameRig r;
    return r;
}

bool ready(benchmark::State& state) {
    if (rig().ok) return true;
    state.SkipWithError("needs a display: run under xvfb-run");
    return false;
}

void BM_FrameSimulation(benchmark::State& state) {
    if (!ready(state)) return;
    auto& r = rig();
    r.world->removeSystem(r.renderer);
    for (auto _ : state) r.world->advanceFrame(1.0f / 60.0f);
    r.world->addSystem(r.renderer);
}

// Argument: 0 as shipped, 1 without multisampling, 2 without the shadow map (what each costs).
void BM_FrameRendering(benchmark::State& state) {
    if (!ready(state)) return;
    auto& r = rig();
    const dl::RenderSettings saved = r.renderer->settings;
    if (state.range(0) == 1) r.renderer->settings.msaaSamples = 0;
    if (state.range(0) == 2) r.renderer->settings.shadowDistance = 0;
    for (auto _ : state) {
        r.renderer->render(*r.world);
        glFinish();
    }
    state.counters["draws"] = r.renderer->stats().drawCalls;
    state.counters["shadowDraws"] = r.renderer->stats().shadowDrawCalls;
    r.renderer->settings = saved;
}

void BM_FrameFull(benchmark::State& state) {
    if (!ready(state)) return;
    auto& r = rig();
    for (auto _ : state) {
        r.world->advanceFrame(1.0f / 60.0f);
        r.window->drawOverlays();
        r.window->swap();
        glFinish();
    }
}

BENCHMARK(BM_FrameSimulation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameRendering)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_FrameFull)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
