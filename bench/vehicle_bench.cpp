// One physics step of one ridden vehicle: the controller alone, and the controller with the
// world's physics step. The allocation counters should read 0 in a steady ride: the gear label
// reuses its text and no band change starts a shift pause while circling at an even speed.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocator; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace dl;

// An SMX circling on the flat ground, throttle and right held, settled into its circle.
struct CirclingRide {
    World world;
    MotoController* mc = nullptr;
    CirclingRide() {
        setupGameWorld(world);
        world.addRoot(buildFlatGround(world));
        Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
        mc = v->getComponent<MotoController>();
        ui::pointerDown(mc->forward->node());
        for (int i = 0; i < 100; ++i) world.advanceFrame(0.02f);
        ui::pointerDown(mc->right->node());
        for (int i = 0; i < 500; ++i) world.advanceFrame(0.02f);
    }
};

void BM_RideStepController(benchmark::State& state) {
    CirclingRide ride;
    const long before = allocations.load();
    long steps = 0;
    for (auto _ : state) {
        ride.mc->physicsStep();
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(allocations.load() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_RideStepController);

void BM_RideStepWithWorld(benchmark::State& state) {
    CirclingRide ride;
    PhysicsWorld& physics = *PhysicsWorld::of(ride.world);
    const long before = allocations.load();
    long steps = 0;
    for (auto _ : state) {
        ride.mc->physicsStep();
        physics.physicsStep(ride.world, 0.02f);
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(allocations.load() - before) / static_cast<double>(steps);
    state.counters["speed"] = glm::length(ride.mc->rb->velocity());
}
BENCHMARK(BM_RideStepWithWorld);

}  // namespace
