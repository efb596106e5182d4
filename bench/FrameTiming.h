#pragma once
// Timing rendered frames on a software rasteriser: each flushed with glFinish, measured in wall
// time (frameMs) and in the CPU of every thread of the process (workMs), the rasteriser's included.
// Other programs on the machine slow the wall time far more than the work.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <chrono>

namespace dl::bench {

// CPU milliseconds of every thread of the process so far.
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Runs render() once a benchmark iteration and sets the frameMs and workMs counters.
template <class Render>
void timeFrames(benchmark::State& state, Render render) {
    const auto start = std::chrono::steady_clock::now();
    const double work = processCpuMs();
    for (auto _ : state) {
        render();
        glFinish();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double frames = double(state.iterations() ? state.iterations() : 1);
    state.counters["frameMs"] = ms / frames;
    state.counters["workMs"] = (processCpuMs() - work) / frames;
}

}  // namespace dl::bench
