#pragma once
// Timing and counting the heap allocations of steady frames: one engine frame per
// benchmark iteration while `steady()` holds; when it stops holding (a stroke ends, a
// letter changes) the engine steps untimed until it holds again, then `settle` frames
// more, so only steady frames are timed and counted. Sets the counter "allocs/frame".
// Include after support/CountingAllocator.h, in one source file of a program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "CountingAllocator.h"
#include "platform/scene/Engine.h"

namespace tw::bench {

template <class Steady>
void StepSteadyFrames(benchmark::State& state, Engine& engine, Steady steady, int settle = 10,
                      int limit = 60 * 20) {
    int frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        CountAllocations count;
        engine.Step();
        allocations += count.All();
        ++frames;
        if (!steady()) {
            state.PauseTiming();
            for (int i = 0; i < limit && !steady(); ++i)
                engine.Step();
            engine.StepFrames(settle);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / std::max(frames, 1));
}

}  // namespace tw::bench
