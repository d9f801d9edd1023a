// The game page's own frame budget on the shipped game, headless, every frame drawn
// into a NullDisplay (engine work only), the tracing bot playing through the real input
// path. Each benchmark plays whole letters and reports per-frame figures as counters:
//   BM_GamePageFrames     letters from W (the longest letter) on: frames while the bot
//                         drags (pen, hint, pattern, storyboards, figures, sounds mixed)
//                         and frames of the word, still and cartoon phases (paced in real
//                         time: the next letter loads in the background meanwhile); mean
//                         and worst, and heap allocations in tracing frames (per frame,
//                         and the share of frames that allocate at all)
//   BM_GamePageLetterChange  the frame in which a cartoon ends and the next letter and
//                         its figures are loaded, and the worst of the 30 frames after it;
//                         the phases before it paced in real time as above, and the
//                         resources decoded on the main thread in the change frame
//   Frame times come twice: wall time, and the main thread's own CPU time ("_cpu"), which
//   a shared machine's other work does not inflate (the engine's work, the frame budget).
//   BM_GamePageUnusedSweep one release of unused assets over the page's store while the
//                         bot traces A, with nothing to free: time and allocations
//   BM_GamePageDemonstration  frames of the letter C's page while the hand shows its
//                         stroke (the bot let go, the pen resting, the hint dots flowing),
//                         mean and worst, the hand shown again whenever it is done
//   BM_GamePageAllLetters the bot plays all 26 letters from A: resident memory a second
//                         into each next letter (printed, after handing the allocator's
//                         free memory back), the peak while the page plays (the menu page
//                         before it not counted), the store's asset count

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/BezierCurve.h"
#include "game/LetterTask.h"
#include "game/StrokeDemonstration.h"
#include "platform/assets/AssetStore.h"
#include "support/CountingAllocator.h"
#include "support/GameSession.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// One timed frame: wall and main-thread CPU microseconds.
struct FrameTime {
    double wall = 0, cpu = 0;
};
template <class F>
FrameTime Timed(F&& step) {
    const double cpu0 = ThreadCpuMicros();
    const auto t0 = Clock::now();
    step();
    return {MicrosSince(t0), ThreadCpuMicros() - cpu0};
}

// VmRSS or VmHWM from /proc/self/status, in MiB.
double StatusMiB(const char* key) {
    double kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, key, std::strlen(key)) == 0) {
                std::sscanf(line + std::strlen(key) + 1, "%lf", &kib);
                break;
            }
        }
        std::fclose(f);
    }
    return kib / 1024.0;
}

struct Stats {
    double sum = 0, worst = 0, worstCpu = 0;
    long n = 0;
    void Add(FrameTime t) {
        sum += t.wall;
        worst = std::max(worst, t.wall);
        worstCpu = std::max(worstCpu, t.cpu);
        ++n;
    }
    double Mean() const { return n ? sum / static_cast<double>(n) : 0; }
};

void BM_GamePageFrames(benchmark::State& state) {
    bench::GameSession game("W");
    if (!game.Opened(state)) return;
    Stats tracing, word;
    uint64_t tracingAllocs = 0;
    long allocatingFrames = 0;
    for (auto _ : state) {
        const int until = game.Page()->LettersPlayed() + 3;
        for (int f = 0; f < 3 * 1500 && game.Page()->LettersPlayed() < until; ++f) {
            const bool dragging = game.Bot()->IsDragging();
            const bool listening = game.Page()->DraggablePoint->IsListenPointers;
            const int before = game.Page()->LettersPlayed();
            if (!listening) game.PaceRealTime();
            bench::CountAllocations count;
            const FrameTime us = Timed([&] { game.Step(); });
            const uint64_t allocs = count.All();
            if (game.Page()->LettersPlayed() != before) continue;  // the letter change
            if (dragging && game.Bot()->IsDragging()) {
                tracing.Add(us);
                tracingAllocs += allocs;
                allocatingFrames += allocs > 0;
            } else if (!listening) {
                word.Add(us);
            }
        }
    }
    state.counters["tracing_mean_us"] = tracing.Mean();
    state.counters["tracing_worst_us"] = tracing.worst;
    state.counters["tracing_worst_cpu_us"] = tracing.worstCpu;
    state.counters["tracing_allocs/frame"] =
        static_cast<double>(tracingAllocs) / static_cast<double>(std::max(tracing.n, 1L));
    // Most tracing frames allocate nothing; the few that do start a stroke or a piece.
    state.counters["tracing_allocating_frames_%"] = 100.0 * static_cast<double>(allocatingFrames) /
                                                    static_cast<double>(std::max(tracing.n, 1L));
    state.counters["word_cartoon_mean_us"] = word.Mean();
    state.counters["word_cartoon_worst_us"] = word.worst;
    state.counters["word_cartoon_worst_cpu_us"] = word.worstCpu;
}
BENCHMARK(BM_GamePageFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GamePageDemonstration(benchmark::State& state) {
    bench::GameSession game("C");
    if (!game.Opened(state)) return;
    game.Bot()->SetEnabled(false);  // the first touch would put the hand away
    StrokeDemonstration* hand = game.Page()->Demonstration.Get();
    LetterTask* task = game.Page()->CurrentLetterTask();
    if (!hand || !task || task->Curves.empty()) {
        state.SkipWithError("no hand or no letter on the game page");
        return;
    }
    for (int i = 0; i < 120; ++i)
        game.Step();
    Stats frames;
    for (auto _ : state) {
        for (int f = 0; f < 1200; ++f) {
            if (!hand->IsShowing()) hand->Show(task->Curves[0].Get());
            frames.Add(Timed([&] { game.Step(); }));
        }
    }
    state.counters["demonstration_mean_us"] = frames.Mean();
    state.counters["demonstration_worst_us"] = frames.worst;
    state.counters["demonstration_worst_cpu_us"] = frames.worstCpu;
    state.counters["shown"] = hand->Shown();
}
BENCHMARK(BM_GamePageDemonstration)->Unit(benchmark::kMillisecond)->Iterations(1);

// The frame a letter changes in and the 30 after it, from `first` on: the capitals' A,
// a small letter's or a number's (a number has no cartoon: its counted animals end).
void LetterChange(benchmark::State& state, const std::string& first) {
    bench::GameSession game(first);
    if (!game.Opened(state)) return;
    Stats change, after;
    size_t changeDecodes = 0;
    for (auto _ : state) {
        const int before = game.Page()->LettersPlayed();
        FrameTime us;
        size_t decodes = 0;
        for (int f = 0; f < 1500 && game.Page()->LettersPlayed() == before; ++f) {
            if (!game.Page()->DraggablePoint->IsListenPointers) game.PaceRealTime();
            const size_t decodedBefore = game.E().Assets().Decodes();
            us = Timed([&] { game.Step(); });
            decodes = game.E().Assets().Decodes() - decodedBefore;
        }
        change.Add(us);
        changeDecodes += decodes;
        for (int f = 0; f < 30; ++f)
            after.Add(Timed([&] { game.Step(); }));
    }
    state.counters["change_mean_ms"] = change.Mean() / 1000.0;
    state.counters["change_worst_ms"] = change.worst / 1000.0;
    state.counters["change_worst_cpu_ms"] = change.worstCpu / 1000.0;
    state.counters["after_worst_ms"] = after.worst / 1000.0;
    state.counters["after_worst_cpu_ms"] = after.worstCpu / 1000.0;
    // Resources decoded on the main thread in the change frames: none when the
    // background loads were in time.
    state.counters["change_decodes"] = static_cast<double>(changeDecodes);
}
void BM_GamePageLetterChange(benchmark::State& state) {
    LetterChange(state, "A");
}
BENCHMARK(BM_GamePageLetterChange)->Unit(benchmark::kMillisecond)->Iterations(12);
void BM_GamePageLetterChangeSmall(benchmark::State& state) {
    LetterChange(state, "Small/a");
}
BENCHMARK(BM_GamePageLetterChangeSmall)->Unit(benchmark::kMillisecond)->Iterations(12);
void BM_GamePageLetterChangeNumbers(benchmark::State& state) {
    LetterChange(state, "Numbers/1");
}
BENCHMARK(BM_GamePageLetterChangeNumbers)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GamePageAllLetters(benchmark::State& state) {
    bench::GameSession game("A");
    if (!game.Opened(state)) return;
    std::vector<double> rss;
    size_t assets2 = 0, assets26 = 0;
    // The peak from here on: the menu page the game starts on is gone, the game page's
    // own is what counts.
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    const double opened = StatusMiB("VmRSS");
    for (auto _ : state) {
        rss.clear();
        for (int letter = 1; letter <= 26; ++letter) {
            for (int f = 0; f < 1500 && game.Page()->LettersPlayed() < letter; ++f)
                game.Step();
            // A second into the next letter: the last one's objects and assets are gone.
            for (int f = 0; f < 60; ++f)
                game.Step();
            malloc_trim(0);  // what the allocator keeps for reuse is not in use
            rss.push_back(StatusMiB("VmRSS"));
            const size_t assets = game.E().Assets().AssetCount();
            if (letter == 2) assets2 = assets;
            if (letter == 26) assets26 = assets;
            std::printf("letter %2d (%c) done: resident %.1f MiB, %zu assets in the store\n",
                        letter, 'A' + letter - 1, rss.back(), assets);
        }
    }
    state.counters["assets_letter2"] = static_cast<double>(assets2);
    state.counters["assets_letter26"] = static_cast<double>(assets26);
    state.counters["opened_MiB"] = opened;
    state.counters["peak_MiB"] = StatusMiB("VmHWM");
    state.counters["rss_letter2_MiB"] = rss.size() > 1 ? rss[1] : 0;
    state.counters["rss_letter26_MiB"] = rss.empty() ? 0 : rss.back();
    state.counters["letters"] = static_cast<double>(game.Page()->LettersPlayed());
}
BENCHMARK(BM_GamePageAllLetters)->Unit(benchmark::kMillisecond)->Iterations(1);

// The release of unused assets over the game page's store during tracing, when nothing
// is unused (what the sweep after every navigation and letter change looks at first):
// every asset asked whether anything holds it, every template's tree walked once.
void BM_GamePageUnusedSweep(benchmark::State& state) {
    bench::GameSession game("A");
    if (!game.Opened(state)) return;
    for (int f = 0; f < 600 && !game.Bot()->IsDragging(); ++f)
        game.Step();
    game.E().Assets().UnloadUnusedAssets();  // whatever the start left behind
    const size_t assets = game.E().Assets().AssetCount();
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::CountAllocations count;
        game.E().Assets().UnloadUnusedAssets();
        allocs += count.All();
    }
    state.counters["assets"] = static_cast<double>(assets);
    state.counters["freed"] = static_cast<double>(assets - game.E().Assets().AssetCount());
    state.counters["allocs/sweep"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GamePageUnusedSweep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
