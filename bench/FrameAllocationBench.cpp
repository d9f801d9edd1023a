// Heap allocations per frame in steady tracing: the tracing demo scene with the tracing
// bot dragging the pen through the real input path, every frame drawn (into a display
// that discards the batches). A steady frame should allocate nothing; the counter says
// how far from that it is. The second benchmark counts the same on the game page.

#include <benchmark/benchmark.h>

#include "demos/TracingDemo.h"
#include "game/DragablePoint.h"
#include "game/TracingBot.h"
#include "platform/display/DisplayModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/BenchEngine.h"
#include "support/CountingAllocator.h"
#include "support/GameSession.h"

namespace tw {
namespace {

void BM_TracingFrameAllocations(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    EngineOptions o;
    o.randomSeed = 1;
    Engine engine(o);
    DisplayModule::Of(engine).SetDisplay(std::make_unique<bench::NullDisplay>(1280, 800));
    DisplayModule::Of(engine).SetRenderEveryFrame(true);
    if (!engine.Scenes().LoadSceneNow("TracingDemo").empty()) {
        state.SkipWithError("the tracing demo scene does not load");
        return;
    }
    engine.Step();
    auto* demo = engine.Scenes()
                     .GetSceneByName("TracingDemo")
                     ->FindRoot("Demo")
                     ->GetComponent<TracingDemo>();
    auto* bot = Entity::Create("Bot")->AddComponent<TracingBot>();
    bot->Pen = demo->Pen;
    // Into the first stroke's drag: the first frames make the candidates and the caches.
    engine.StepFrames(30);
    int frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::CountAllocations count;
        engine.Step();
        allocations += count.All();
        ++frames;
        if (!bot->IsDragging()) {
            // Between strokes (new candidates, a new stroke's caches): not steady.
            state.PauseTiming();
            engine.StepFrames(30);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / std::max(frames, 1));
}
BENCHMARK(BM_TracingFrameAllocations)->Unit(benchmark::kMicrosecond);

// The same on the game page of the shipped game (its letter, cartoon and next letter
// running around the tracing): frames while the bot drags, W and the letters after it.
void BM_GamePageTracingFrameAllocations(benchmark::State& state) {
    bench::GameSession game("W");
    if (!game.Opened(state)) return;
    int frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        while (!game.Bot()->IsDragging()) {
            state.PauseTiming();
            game.Step();
            state.ResumeTiming();
        }
        bench::CountAllocations count;
        game.Step();
        allocations += count.All();
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / std::max(frames, 1));
}
BENCHMARK(BM_GamePageTracingFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
