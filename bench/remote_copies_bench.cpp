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
        const auto& kinds = vehicleCatalogue();
        ridden = world->instantiate(vehicleTemplate(kinds[0]), Vec3(0, 0, kStartZ), identityQuat());
        if (!ridden) return false;
        // Six lanes either side of the ridden one's, eight rows ahead, every kind in turn.
        for (int i = 0; i < kCopies; ++i) {
            const int lane = i % 6, row = i / 6;
            const Vec3 at((float(lane) - 2.5f) * 5.0f + (lane < 3 ? -2.5f : 2.5f), 0, kStartZ + 8.0f + 10.0f * float(row));
            // Built as the online ride builds another player's copy: the networked template,
            // bound, parked with what a copy keeps on (interpolators, label, appliers).
            net::NetObject o;
            o.id = net::ObjectId(2 + i) * net::kObjectsPerActor + 1;
            o.owner = net::ActorId(2 + i);
            o.position = at;
            Node* v = placeNetworkedVehicle(*world, rooms, o,
                                            networkedVehicleTemplate(kinds[std::size_t(i + 1) % kinds.size()]));
            if (!v) return false;
            copies.push_back({v, at});
        }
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
        ridden->transform().setPosition(Vec3(0, 0, kStartZ));
        ridden->transform().setRotation(identityQuat());
        for (RigidBody* b : ridden->getComponentsInChildren<RigidBody>()) {
            b->setVelocity(vec3::zero);
            b->setAngularVelocity(vec3::zero);
        }
        frame = 0;
        state.ResumeTiming();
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

void BM_RemoteCopiesRendering(benchmark::State& state) {
    Room& r = room();
    if (!r.ok || !r.renderer) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    // Rendered where the ride has got to after two seconds: the copies all round and ahead.
    r.renderer->render(*r.world);
    for (auto _ : state) {
        r.renderer->render(*r.world);
        glFinish();
    }
    state.counters["draws"] = r.renderer->stats().drawCalls;
    state.counters["shadowDraws"] = r.renderer->stats().shadowDrawCalls;
    state.counters["culled"] = r.renderer->stats().culled;
}

BENCHMARK(BM_RemoteCopiesSimulation)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(1)->Arg(0);
BENCHMARK(BM_RemoteCopiesRendering)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
