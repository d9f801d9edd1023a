// Typed options on a file store: a write is one flushed transaction (value and tag),
// a read two key tests and two lookups. Files go to $TW_BENCH_DIR (default /tmp).
#include <benchmark/benchmark.h>

#include <string>

#include "menu/OptionsProvider.h"
#include "platform/scene/Engine.h"
#include "support/TempDir.h"

namespace {

using tw::bench::TempDir;

// Times single option calls against a preferences file in a temporary folder. Each benchmark
// checks the folder first, then starts a headless engine on it, then makes the provider. Locals
// die in reverse order, so the engine is gone before the folder object.
tw::EngineOptions Options(const TempDir& dir) {
    tw::EngineOptions o;
    o.preferencesPath = dir.File("prefs.db");
    o.headless = true;
    return o;
}

void BM_OptionWrite(benchmark::State& state) {
    TempDir dir("tw-options-bench");
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    tw::Engine engine(Options(dir));
    tw::OptionsProvider options;
    // Counts up so that each write stores a new value: 1, 2, 3 and on.
    int i = 0;
    for (auto _ : state)
        options.SetCompletedLevels(++i);
}
// Real time, because waiting for the disk during a flush uses no CPU time.
BENCHMARK(BM_OptionWrite)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OptionRead(benchmark::State& state) {
    TempDir dir("tw-options-bench");
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    tw::Engine engine(Options(dir));
    tw::OptionsProvider options;
    // Stored before the loop, so the timed reads find a value.
    options.SetOpenLevels(12);
    for (auto _ : state)
        benchmark::DoNotOptimize(options.OpenLevels());
}
BENCHMARK(BM_OptionRead)->Repetitions(5)->ReportAggregatesOnly(true);

// Unlike BM_OptionRead, this stores nothing first, so it times the path for a missing value.
void BM_OptionReadAbsent(benchmark::State& state) {
    TempDir dir("tw-options-bench");
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    tw::Engine engine(Options(dir));
    tw::OptionsProvider options;
    for (auto _ : state)
        benchmark::DoNotOptimize(options.IsPromoShown("Spring"));
}
BENCHMARK(BM_OptionReadAbsent)->Repetitions(5)->ReportAggregatesOnly(true);

// One call is made before the loop, which keeps any work done only on the first call out of the
// timing.
void BM_FirstLaunchRead(benchmark::State& state) {
    TempDir dir("tw-options-bench");
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    tw::Engine engine(Options(dir));
    tw::OptionsProvider options;
    (void)options.FirstLaunch();
    for (auto _ : state)
        benchmark::DoNotOptimize(options.FirstLaunch());
}
BENCHMARK(BM_FirstLaunchRead)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
