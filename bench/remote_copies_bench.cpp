// A frame of an online room's worst case: 49 vehicles of mixed kinds in one World, one ridden and
// 48 other players' copies, built as the online ride builds them, whose roots a state stream
// moves every frame. The bytes a client receives are measured where the traffic is real, in
// bench_rooms. Simulation (the
// World's frame without drawing, the copies' moves included) and rendering (the 3D frame, flushed
// with glFinish) apart. Simulation runs headless too; rendering needs a display:
// xvfb-run -a -s "-screen 0 1280x720x24" build/bin/bench_remote_copies
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FrameTiming.h"
#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/online/OnlineVehicles.h"
#include "content/online/RemoteCopy.h"
#include "content/vehicle/RideViews.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/anim/Constraints.h"
#include "platform/net/RoomService.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/widgets/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace {

using namespace dl;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kCopies = 48;
constexpr float kStartZ = -600;
constexpr float kCopySpeed = 12;  // m/s, as their owners ride them
// The ridden vehicle pulls away through the copies and starts again after this many frames.
constexpr long kRideFrames = 600;

struct Room {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
    struct Copy {
        Node* root;
        Vec3 start;
    };
    std::vector<Copy> copies;
    Node* ridden = nullptr;
    net::NullRoomService rooms;  // no traffic: the copies are moved here as their streams would
    long frame = 0;
    bool ok = false;

    Room() {
        if (std::getenv("DISPLAY")) {
            auto o = WindowOptions::offscreen(1280, 720);
            o.hidden = false;
            window = std::make_unique<Window>(o);
            if (!window->isOpen()) window.reset();
        }
        ok = build();
    }

    bool build() {
        world = std::make_unique<World>();
        setupGameWorld(*world);
        if (window) renderer = installRenderer(*world, *window);
        world->addRoot(buildFlatGround(*world));
        Node* sun = world->createRoot("Sun");
        sun->transform().setRotation(quatFromEuler(50, -30, 0));
        sun->addComponent<Light>();
        ridden = world->instantiate(vehicleTemplate(vehicleCatalogue()[0]), Vec3(0, 0, kStartZ), identityQuat());
        if (!ridden) return false;
        // Built as the online ride builds another player's copy: the networked template, bound,
        // parked with what a copy keeps on (interpolators, label, appliers).
        for (Node* v : placeParkedCopies(*world, rooms, Vec3(0, 0, kStartZ), kCopies))
            copies.push_back({v, v->transform().position()});
        if (copies.size() != std::size_t(kCopies)) return false;
        addRideViews(*world, *ridden);
        auto* mc = ridden->getComponent<MotoController>();
        if (!mc || (window && !renderer->ok())) return false;
        ui::pointerDown(mc->forward->node());
        // Warm up: the ride rolling, shaders compiled, meshes uploaded.
        for (int i = 0; i < 30; ++i) step();
        if (window) glFinish();
        return true;
    }

    // The copies' new poses, as their state streams' interpolators would set them, then the frame.
    void step() {
        ++frame;
        const float t = float(frame) * kDt;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const float phase = float(i) * 0.7f;
            Transform& tr = copies[i].root->transform();
            tr.setPosition(copies[i].start + Vec3(0.4f * std::sin(t + phase), 0, kCopySpeed * t));
            tr.setRotation(quatFromEuler(0, 4.0f * std::cos(t + phase), -6.0f * std::sin(t + phase)));
        }
        world->advanceFrame(kDt);
    }

    // Back to the start at rest, as a retry places a vehicle, and the copies with it.
    void keepGoing(benchmark::State& state) {
        if (frame < kRideFrames) return;
        state.PauseTiming();
        restart();
        state.ResumeTiming();
    }

    void restart() {
        ridden->transform().setPosition(Vec3(0, 0, kStartZ));
        ridden->transform().setRotation(identityQuat());
        for (RigidBody* b : ridden->getComponentsInChildren<RigidBody>()) {
            b->setVelocity(vec3::zero);
            b->setAngularVelocity(vec3::zero);
        }
        frame = 0;
    }

    // The frame the rendering is measured on, the same every time: the ridden vehicle a second and
    // a half from the start, the camera settled behind it, every copy ahead of it in view.
    void placeForPicture() {
        restart();
        if (renderer) world->removeSystem(renderer);
        for (int i = 0; i < 90; ++i) step();
        if (renderer) world->addSystem(renderer);
    }
};

Room& room() {
    static Room r;
    return r;
}

// Argument: 1 with the copies' rider pose rigs evaluated (as parked), 0 with them off, to show
// what holding the riders' hands on their grips costs.
void BM_RemoteCopiesSimulation(benchmark::State& state) {
    Room& r = room();
    if (!r.ok) {
        state.SkipWithError("the room could not be built");
        return;
    }
    const bool rigs = state.range(0) == 1;
    for (auto& c : r.copies)
        for (Rig* rig : c.root->getComponentsInChildren<Rig>()) rig->setEnabled(rigs);
    if (r.renderer) r.world->removeSystem(r.renderer);
    for (auto _ : state) {
        r.step();
        r.keepGoing(state);
    }
    if (r.renderer) r.world->addSystem(r.renderer);
    for (auto& c : r.copies)
        for (Rig* rig : c.root->getComponentsInChildren<Rig>()) rig->setEnabled(true);
}

// Arguments: 48 copies in view or none (the ridden vehicle alone in the same place), and the
// quality level (0 Low .. 3 Ultra; 2 as shipped).
void BM_RemoteCopiesRendering(benchmark::State& state) {
    Room& r = room();
    if (!r.ok || !r.renderer) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    const bool withCopies = state.range(0) > 0;
    const int savedLevel = r.world->qualityLevel;
    r.world->qualityLevel = int(state.range(1));
    r.placeForPicture();
    for (auto& c : r.copies) c.root->setActive(withCopies);
    r.renderer->render(*r.world);  // targets and shadow map made for the level before timing
    glFinish();
    dl::bench::timeFrames(state, [&] { r.renderer->render(*r.world); });
    const RenderStats& stats = r.renderer->stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["shadowDraws"] = stats.shadowDrawCalls;
    state.counters["culled"] = stats.culled;
    // Vehicles and riders drawn, each of them one copy of a merged model.
    state.counters["inView"] = stats.fullCopies + stats.farCopies;
    state.counters["far"] = stats.farCopies;
    state.counters["middle"] = stats.middleCopies;
    for (auto& c : r.copies) c.root->setActive(true);
    r.world->qualityLevel = savedLevel;
}

BENCHMARK(BM_RemoteCopiesSimulation)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(1)->Arg(0);
BENCHMARK(BM_RemoteCopiesRendering)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->ArgNames({"copies", "level"})
    ->ArgsProduct({{48, 0}, {2, 0, 1, 3}});

}  // namespace
