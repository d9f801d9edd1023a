// The tracing bot with a shaky hand (15 screen pixels of sideways jitter) plays every small
// letter and every number on the game page at 1280 x 800, through the real input path:
// how many characters it finishes with every stroke at its first try. Not timed; the
// counters are the figures (docs/benchmarks.md).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/LetterSet.h"
#include "game/LetterTask.h"
#include "support/GameSession.h"

namespace tw {
namespace {

void PlaySet(benchmark::State& state, LetterSetKind set) {
    bench::GameSession game(LetterSet::IdAt(set, 0));
    if (!game.Opened(state)) return;
    TracingBot* bot = game.Bot();
    bot->JitterPixels = 15.0f;
    const int count = LetterSet::Size(set);
    int firstTry = 0, finished = 0;
    for (auto _ : state) {
        size_t taken = 0;
        for (int played = 0; played < count; ++played) {
            const std::string id = game.Page()->CurrentLetter();
            for (int f = 0; f < 60 * 90 && game.Page()->LettersPlayed() == played; ++f)
                game.Step();
            if (game.Page()->LettersPlayed() == played) break;  // stuck: counted as unfinished
            ++finished;
            const std::vector<int>& tries = bot->StrokeTries();
            bool once = taken < tries.size();
            std::string line;
            for (size_t k = taken; k < tries.size(); ++k) {
                once = once && tries[k] == 1;
                line += " " + std::to_string(tries[k]);
            }
            taken = tries.size();
            firstTry += once;
            std::printf("%-10s tries per stroke:%s\n", id.c_str(), line.c_str());
        }
    }
    state.counters["characters"] = count;
    state.counters["finished"] = finished;
    state.counters["first_try"] = firstTry;
}

void BM_BotJitterSmallLetters(benchmark::State& state) {
    PlaySet(state, LetterSetKind::Small);
}
BENCHMARK(BM_BotJitterSmallLetters)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BotJitterNumbers(benchmark::State& state) {
    PlaySet(state, LetterSetKind::Numbers);
}
BENCHMARK(BM_BotJitterNumbers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
