// The engine's per-frame costs: profile reads (appliers poll them every tick), a frame of many
// behaviours, and the end-of-frame profile commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/store/SqliteProfileStore.h"
#include "profile/ProfileKeys.h"

namespace {

using namespace dl;

// A profile as a player who has been through the garage has it: every key stored.
void fillProfile(ProfileStore& store) {
    for (const auto& k : profile::allKeys) {
        const std::string name(k.name);
        switch (k.type) {
            case profile::KeyType::Int: store.setInt(name, 1); break;
            case profile::KeyType::Float: store.setFloat(name, 0.5f); break;
            case profile::KeyType::String: store.setString(name, "PIT BIKE"); break;
        }
    }
    store.endFrame();
}

void BM_ProfileReadInt(benchmark::State& state) {
    MemoryProfileStore store;
    fillProfile(store);
    for (auto _ : state) benchmark::DoNotOptimize(profile::keys::hnumcolgss.get(store));
}
BENCHMARK(BM_ProfileReadInt);

void BM_ProfileReadString(benchmark::State& state) {
    MemoryProfileStore store;
    fillProfile(store);
    for (auto _ : state) benchmark::DoNotOptimize(profile::keys::numbie.get(store));
}
BENCHMARK(BM_ProfileReadString);

struct Empty : Behaviour {
    void physicsStep() override {}
    void frameTick() override {}
    void lateFrameTick() override {}
};

// One 60 fps frame (no fixed step in most frames, one in some) of a World with N behaviours on
// N nodes under ten roots.
void BM_WorldFrame(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    for (int r = 0; r < 10; ++r) {
        Node* root = world.createRoot("root" + std::to_string(r));
        for (int i = 0; i < n / 10; ++i) root->createChild("n")->addComponent<Empty>();
    }
    world.advanceFrame(1.0f / 60);
    for (auto _ : state) world.advanceFrame(1.0f / 60);
    state.counters["behaviours"] = double(world.liveBehaviourCount());
}
BENCHMARK(BM_WorldFrame)->Arg(1000);

// The end of a frame in which one value changed: one transaction in the profile file.
void BM_ProfileCommitOneWrite(benchmark::State& state) {
    char dir[] = "/tmp/dirtline-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        SqliteProfileStore store(std::filesystem::path(dir) / "profile.db");
        fillProfile(store);
        int v = 0;
        for (auto _ : state) {
            store.setInt("numgem", ++v);
            store.endFrame();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProfileCommitOneWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
