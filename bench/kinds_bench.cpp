// The ride step of each of the eighteen kinds (controller and world physics step) beside the same
// rig in bare Bullet, built from the kind's tuning file: what our layer costs per kind. The
// benchmark's argument is the kind's row in the catalogue.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "BareRig.h"
#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/widgets/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace {

using namespace dl;

constexpr float kStep = 0.02f;
// Steps before a ride starts again at rest: 8 s of pulling away, before the bare rig, which
// neither steers nor leans, weaves off its ground at top speed.
constexpr int kStepsPerRun = 400;
constexpr float kStartZ = -600;

const VehicleKind& kindAt(benchmark::State& state) { return vehicleCatalogue().at(std::size_t(state.range(0))); }

// One kind on the flat ground from rest, throttle held straight on.
struct OurRide {
    World world;
    MotoController* mc = nullptr;
    explicit OurRide(const VehicleKind& kind) {
        setupGameWorld(world);
        world.addRoot(buildFlatGround(world));
        Node* v = world.instantiate(vehicleTemplate(kind), Vec3(0, 0, kStartZ), identityQuat());
        mc = v ? v->getComponent<MotoController>() : nullptr;
        if (!mc) return;
        ui::pointerDown(mc->forward->node());
        // The throttle axis reaches full through frame ticks; the ride itself then runs alone.
        for (int i = 0; i < 50; ++i) world.advanceFrame(kStep);
    }
};

void BM_KindRideStep(benchmark::State& state) {
    const VehicleKind& kind = kindAt(state);
    state.SetLabel(std::string(kind.caption));
    std::unique_ptr<OurRide> ride;
    PhysicsWorld* physics = nullptr;
    int steps = kStepsPerRun;
    for (auto _ : state) {
        if (steps == kStepsPerRun) {
            state.PauseTiming();
            ride = std::make_unique<OurRide>(kind);
            physics = PhysicsWorld::of(ride->world);
            steps = 0;
            state.ResumeTiming();
            if (!ride->mc) {
                state.SkipWithError("the kind has no template");
                break;
            }
        }
        ride->mc->physicsStep();
        physics->physicsStep(ride->world, kStep);
        ++steps;
    }
}

// The kind's bodies as the rig builder lays them out (VehicleRig.cpp), its masses, radii, springs
// and solver iterations, its sideways damping and drive; no forward ray, which the ride step
// does not cast.
bench::BareRigShape bareShapeOf(const VehicleTuning& t) {
    bench::BareRigShape s;
    auto v = [](const Vec3& p) { return btVector3(p.x, p.y, p.z); };
    s.rootMass = t.mass;
    s.rootAt = v(t.boxCenter);
    s.rootHalf = v(t.boxSize * 0.5f);
    s.suspension = t.suspension;
    s.forkMass = s.armMass = t.wheelMass * 0.5f;
    s.forkAt = btVector3(0, t.frontRadius, t.frontZ);
    s.forkHalf = s.armHalf = btVector3(0, 0, 0);
    s.armPivot = s.armAt = btVector3(0, t.rearRadius + 0.12f, t.rearZ + 0.55f);
    s.forkSpring = t.frontSpring, s.forkDamper = t.frontDamper;
    s.armSpring = t.rearSpring, s.armDamper = t.rearDamper;
    s.wheelMass = t.wheelMass;
    s.frontRadius = t.frontRadius, s.rearRadius = t.rearRadius;
    s.frontAt = btVector3(0, t.frontRadius, t.frontZ);
    s.rearAt = btVector3(0, t.rearRadius, t.rearZ);
    s.frontTrack = t.frontTrack;
    s.wheelCcd = true;
    s.wheelFriction = t.rFriction.y;
    s.sideways = std::clamp(1.0f / (t.rFriction.x + t.rFriction.y), 0.0f, 1.0f);
    s.iterations = 12;
    s.speed = t.topkmh / 4;  // where the ride step cuts the torque
    s.driveTorque = t.torquereal;
    s.driveForce = t.torquereal * t.accelerationCurve.evaluate(0.5f);
    s.startSpeed = 0;
    s.forwardRay = false;
    return s;
}

void BM_KindBareBullet(benchmark::State& state) {
    const VehicleKind& kind = kindAt(state);
    state.SetLabel(std::string(kind.caption));
    std::string error;
    const auto tuning = loadVehicleTuningFor(kind, error);
    if (!tuning) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bench::BareRigShape shape = bareShapeOf(*tuning);
    std::unique_ptr<bench::BareRig> rig;
    int steps = kStepsPerRun;
    for (auto _ : state) {
        if (steps == kStepsPerRun) {
            state.PauseTiming();
            rig = std::make_unique<bench::BareRig>(shape);
            rig->stepOnce();
            steps = 0;
            state.ResumeTiming();
        }
        rig->stepOnce();
        ++steps;
    }
}

void everyKind(benchmark::internal::Benchmark* b) {
    for (std::size_t i = 0; i < vehicleCatalogue().size(); ++i) b->Arg(int(i));
}
BENCHMARK(BM_KindRideStep)->Apply(everyKind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KindBareBullet)->Apply(everyKind)->Unit(benchmark::kMicrosecond);

}  // namespace
