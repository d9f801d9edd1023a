// The word of the widest name (WOODPECKER): laying it out and starting it, as the letter
// task and the word controller do at the end of a letter; and the frames while its name
// animation runs.
//
//   BM_WordLayoutAndStart/N: InitWord (layout, centring, the style's preparation, with
//     re-pivoted sprites for styles 1, 3, 5), the controller's delayed start, and the
//     style's StartAnimation (its storyboard of 18 to 27 animations, the sound timer and
//     the first appearing sound) with style N. The word's objects come with the letter's
//     pattern object in the game, so building them is outside the timing.
//   BM_WordBuildLayoutAndStart: the same (style 1) with the word's objects made too.
//   BM_WordFrame: one engine frame of the word's whole show (1 s wait, fade, name in
//     style 4, the most animations, then the finished word), a new word every 4.5 s.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "game/LetterAnimationsBase.h"
#include "game/WordBuilder.h"
#include "game/WordController.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/Entity.h"
#include "support/BenchEngine.h"

namespace tw {
namespace {

// The game's services: an entry component and its media player.
struct WordBench {
    explicit WordBench(bench::BenchEngine& engine) {
        EntryPointBase::ResetRegistryForTests();
        Entity* root = Entity::Create("Application");
        root->AddComponent<Application>();
        EntryPointBase::MediaPlayer = std::make_shared<MediaPlayer>(root, "Sounds/");
        for (int n = 1; n <= 6; ++n) {
            styles[n - 1] = engine->Assets().Load<LetterAnimationsBase>(
                "NameAnimations/LetterAnimation" + std::to_string(n));
        }
    }
    ~WordBench() { EntryPointBase::ResetRegistryForTests(); }
    LetterAnimationsBase* styles[6] = {};
};

// Timed: the layout and both starts; then, untimed, the word is stopped and removed.
void LayOutAndStart(bench::BenchEngine& engine, WordController* word, LetterAnimationsBase* style,
                    benchmark::State& state) {
    word->LetterAnimation = style;
    benchmark::DoNotOptimize(word->InitWord({}));
    word->StartAnimation(1.0f, {}, {});
    style->StartAnimation({});

    state.PauseTiming();
    word->StopAnimations();
    DestroyImmediate(word->GetEntity());
    engine->Step();
    state.ResumeTiming();
}

void BM_WordLayoutAndStart(benchmark::State& state) {
    bench::BenchEngine engine(1280, 800, bench::BenchEngine::Output::Discard);
    WordBench services(engine);
    LetterAnimationsBase* style = services.styles[state.range(0) - 1];
    if (!style) {
        state.SkipWithError("no style asset");
        return;
    }
    // The first appearing sound is loaded once, as it would be after the first letter.
    EntryPointBase::MediaPlayer->LoadSound("Effects/NameApearing/type" +
                                           std::to_string(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        WordController* word = WordBuilder::Build(nullptr, "WOODPECKER");
        state.ResumeTiming();
        LayOutAndStart(engine, word, style, state);
    }
}
BENCHMARK(BM_WordLayoutAndStart)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

// The same with the word's objects made from the catalogue name (WordBuilder), as the
// words demo does.
void BM_WordBuildLayoutAndStart(benchmark::State& state) {
    bench::BenchEngine engine(1280, 800, bench::BenchEngine::Output::Discard);
    WordBench services(engine);
    LetterAnimationsBase* style = services.styles[0];
    for (auto _ : state) {
        LayOutAndStart(engine, WordBuilder::Build(nullptr, "WOODPECKER"), style, state);
    }
}
BENCHMARK(BM_WordBuildLayoutAndStart)->Unit(benchmark::kMicrosecond);

void BM_WordFrame(benchmark::State& state) {
    bench::BenchEngine engine(1280, 800, bench::BenchEngine::Output::Discard);
    WordBench services(engine);
    WordController* word = nullptr;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 270 == 0) {
            state.PauseTiming();
            if (word) DestroyImmediate(word->GetEntity());
            word = WordBuilder::Build(nullptr, "WOODPECKER");
            word->LetterAnimation = services.styles[3];
            word->InitWord({});
            word->StartAnimation(1.0f, {}, {});
            state.ResumeTiming();
        }
        ++frame;
        engine->Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_WordFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
