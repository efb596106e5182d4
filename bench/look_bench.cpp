// What a look costs when a vehicle is spawned: reading its file (shapes described, pieces merged,
// textures drawn), making the triangles the renderer uploads, and hanging the parts on a rig's
// anchors (the per-vehicle part: nodes and material copies). Triangle counts are reported too,
// for the phone's budget.
#include <benchmark/benchmark.h>

#include <set>

#include "content/common/ContentPaths.h"
#include "content/vehicle/VehicleLook.h"
#include "platform/engine/Node.h"
#include "platform/render/MeshBuilder.h"

namespace {

using namespace dl;

const char* kLooks[] = {"smx", "quad", "kart", "stunt", "sport", "scooter"};

VehicleLook load(const char* name) {
    std::string error;
    auto look = loadVehicleLook(contentPath(std::string("looks/") + name + ".json"), error);
    if (!look) std::abort();
    return *look;
}

// Triangles of every distinct mesh, made if not yet.
long triangles(const VehicleLook& look) {
    std::set<Mesh*> seen;
    long count = 0;
    for (const LookPart& p : look.parts) {
        if (!seen.insert(p.mesh.get()).second) continue;
        buildMeshGeometry(*p.mesh);
        count += long(p.mesh->indices.size() / 3);
    }
    return count;
}

void BM_LoadLook(benchmark::State& state) {
    const char* name = kLooks[state.range(0)];
    for (auto _ : state) {
        VehicleLook look = load(name);
        benchmark::DoNotOptimize(triangles(look));
    }
    state.SetLabel(name);
    state.counters["triangles"] = double(triangles(load(name)));
}
BENCHMARK(BM_LoadLook)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_HangLookOnAnchors(benchmark::State& state) {
    const char* name = kLooks[state.range(0)];
    const VehicleLook look = load(name);
    triangles(look);
    for (auto _ : state) {
        std::string error;
        auto root = buildStandingLook(look, name, error);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetLabel(name);
}
BENCHMARK(BM_HangLookOnAnchors)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
