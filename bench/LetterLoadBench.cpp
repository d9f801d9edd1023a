// Loading what one letter object uses, from the game's own assets, in a headless engine:
//   ColdLetterA           the whole set of letter A from a cold store, on the calling thread:
//                         the letter picture, the meadow background, the antelope's still,
//                         the meadow pattern sheet, the word letter sheet (their sprites
//                         cut), the three voice-overs, three tracing notes, the ambience
//                         loop and the cartoon sound; then the letter template when it
//                         exists. The store is emptied outside the timing.
//   AsyncLetterA          the same set asked for with LoadAsync, frames stepped (1 ms apart)
//                         until every load is done, the decoding spread over the loader's
//                         workers; counters: the frames it took and the longest frame
//   LetterChangeA         the letter change once the set was prepared asynchronously: the
//                         same Load calls, now cache hits (and the template when it exists)
//   DecodePicture/<name>  the platform's picture decoder alone on each picture's bytes
//   DecodeSound/<name>    making each clip from its bytes (streamed clips: opening only)
//   StartStreamedVoice/<name>  a mixer voice of a streamed clip started (its decoder
//                         opened) and its first 800 frames (1/60 s at 48 kHz) rendered
//   BuildTemplate/<name>  a letter object's or cartoon's objects built from its parsed text
//                         (what is left for the main thread once a worker has parsed it;
//                         what it refers to already in the store), then destroyed

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/JsonParse.h"
#include "platform/core/TextFile.h"
#include "platform/display/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Template.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSprites = {"Letters/A", "Backgrounds/meadow",
                                           "Animals/Stills/ANTELOPE"};
const std::vector<std::string> kSheets = {"Patterns/meadow", "Words/Letters"};
const std::vector<std::string> kSounds = {
    "Sounds/VoiceOvers.LetterNames/A",       "Sounds/VoiceOvers.LetterSounds/A",
    "Sounds/VoiceOvers.AnimalNames/A",       "Sounds/Effects/Tracing/A_grass_trace1",
    "Sounds/Effects/Tracing/A_grass_trace2", "Sounds/Effects/Tracing/A_grass_trace3",
    "Sounds/Ambiance/meadow_ambiance",       "Sounds/Cartoons/A"};
constexpr const char* kTemplate = "Prefabs/Patterns/A";

std::unique_ptr<Engine> MakeEngine() {
    EngineOptions o;
    o.assetsFolder = TW_ASSETS_DIR;
    o.headless = true;
    return std::make_unique<Engine>(o);
}

bool HasTemplate(Engine& engine) {
    return engine.Assets().Exists(kTemplate, Template::StaticType());
}

// Every Load of the set; true when all were found.
bool LoadSet(Engine& engine, bool withTemplate) {
    AssetStore& store = engine.Assets();
    bool ok = true;
    for (const std::string& path : kSprites)
        ok = store.Load<Sprite>(path) && ok;
    for (const std::string& path : kSheets) {
        Texture* sheet = store.Load<Texture>(path);
        ok = sheet && ok;
        if (sheet) benchmark::DoNotOptimize(sheet->GetSprites());
    }
    for (const std::string& path : kSounds)
        ok = store.Load<AudioClip>(path) && ok;
    if (withTemplate) ok = store.Load<Template>(kTemplate) && ok;
    return ok;
}

void Empty(Engine& engine) {
    engine.Assets().DestroyAll();
    engine.Step(1.0 / 60);
}

void ColdLetterA(benchmark::State& state) {
    auto engine = MakeEngine();
    const bool withTemplate = HasTemplate(*engine);
    for (auto _ : state) {
        if (!LoadSet(*engine, withTemplate)) state.SkipWithError("an asset of A is missing");
        state.PauseTiming();
        Empty(*engine);
        state.ResumeTiming();
    }
    state.SetLabel(withTemplate ? "with the template" : "no template yet");
}
BENCHMARK(ColdLetterA)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<AssetLoadPtr> AskSet(Engine& engine) {
    AssetStore& store = engine.Assets();
    std::vector<AssetLoadPtr> loads;
    for (const std::string& path : kSprites)
        loads.push_back(store.LoadAsync(path, Sprite::StaticType()));
    for (const std::string& path : kSheets)
        loads.push_back(store.LoadAsync(path, Texture::StaticType()));
    for (const std::string& path : kSounds)
        loads.push_back(store.LoadAsync(path, AudioClip::StaticType()));
    return loads;
}

// Frames stepped until every load is done, each followed by a millisecond's rest (the
// rest of a real frame), so the main thread does not crowd the workers; the longest
// frame is the cost of the hand-offs.
int StepUntilDone(Engine& engine, const std::vector<AssetLoadPtr>& loads, double* worstMs) {
    int frames = 0;
    for (;;) {
        bool done = true;
        for (const AssetLoadPtr& l : loads)
            done = done && l->IsDone();
        if (done) return frames;
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1.0 / 60);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (worstMs) *worstMs = std::max(*worstMs, ms);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void AsyncLetterA(benchmark::State& state) {
    auto engine = MakeEngine();
    int frames = 0;
    double worst = 0;
    for (auto _ : state) {
        std::vector<AssetLoadPtr> loads = AskSet(*engine);
        frames = StepUntilDone(*engine, loads, &worst);
        state.PauseTiming();
        loads.clear();
        Empty(*engine);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(AsyncLetterA)->Unit(benchmark::kMillisecond)->UseRealTime();

void LetterChangeA(benchmark::State& state) {
    auto engine = MakeEngine();
    const bool withTemplate = HasTemplate(*engine);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<AssetLoadPtr> loads = AskSet(*engine);
        StepUntilDone(*engine, loads, nullptr);
        state.ResumeTiming();
        if (!LoadSet(*engine, withTemplate)) state.SkipWithError("an asset of A is missing");
        state.PauseTiming();
        loads.clear();
        Empty(*engine);
        state.ResumeTiming();
    }
    state.SetLabel(withTemplate ? "with the template" : "no template yet");
}
// Few iterations: each prepares the set untimed first (about 40 ms).
BENCHMARK(LetterChangeA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

std::string Bytes(const std::string& file) {
    std::string bytes;
    ReadTextFile(std::string(TW_ASSETS_DIR) + "/Resources/" + file, bytes);
    return bytes;
}

void DecodePicture(benchmark::State& state, const std::string& file) {
    const std::string bytes = Bytes(file);
    for (auto _ : state) {
        Image image;
        std::string error;
        if (!DecodeImage(bytes.data(), bytes.size(), image, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK_CAPTURE(DecodePicture, Letter, std::string("Letters/A.png"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePicture, Background, std::string("Backgrounds/meadow.png"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePicture, Still, std::string("Animals/Stills/ANTELOPE.png"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePicture, WordLetters, std::string("Words/Letters.png"))
    ->Unit(benchmark::kMillisecond);

void DecodeSound(benchmark::State& state, const std::string& file) {
    const std::string bytes = Bytes(file);
    for (auto _ : state) {
        std::string error;
        auto clip = AudioClip::FromBytes(bytes.data(), bytes.size(), "clip", error);
        if (!clip) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(clip.get());
    }
}
BENCHMARK_CAPTURE(DecodeSound, VoiceOver, std::string("Sounds/VoiceOvers.AnimalNames/A.ogg"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeSound, Ambience, std::string("Sounds/Ambiance/meadow_ambiance.ogg"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeSound, Cartoon, std::string("Sounds/Cartoons/A.ogg"))
    ->Unit(benchmark::kMillisecond);

// Starting a streamed sound (its decoder opened) and rendering its first 60th of a second.
void StartStreamedVoice(benchmark::State& state, const std::string& file) {
    std::string error;
    auto data = std::make_shared<AudioData>();
    if (!OpenAudio(Bytes(file), *data, error)) state.SkipWithError(error.c_str());
    std::vector<float> out(800 * 2);
    for (auto _ : state) {
        AudioMixer mixer(48000, 2);
        mixer.Start(data, 0, 0.0, true, 1.0f);
        mixer.Render(out.data(), 800);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK_CAPTURE(StartStreamedVoice, Ambience, std::string("Sounds/Ambiance/meadow_ambiance.ogg"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StartStreamedVoice, Cartoon, std::string("Sounds/Cartoons/A.ogg"))
    ->Unit(benchmark::kMicrosecond);

void BuildTemplate(benchmark::State& state, const std::string& path) {
    auto engine = MakeEngine();
    // Held: what the objects refer to stays in the store.
    const Template* held = engine->Assets().Load<Template>(path);
    Json doc;
    std::string why;
    if (!held || !ParseJson(Bytes(path + ".template.json"), doc, why)) {
        state.SkipWithError(("cannot load " + path + " " + why).c_str());
        return;
    }
    size_t objects = 0;
    for (auto _ : state) {
        SceneFileReader::Result built =
            SceneFileReader::ReadParsed(doc, path, SceneFileReader::Mode::Template);
        if (!built.Ok()) state.SkipWithError(built.error.c_str());
        state.PauseTiming();
        objects = 0;
        auto count = [&](auto& self, const Entity* e) -> void {
            ++objects;
            for (size_t i = 0; i < e->ChildCount(); ++i)
                self(self, e->GetChild(i));
        };
        for (const auto& root : built.roots)
            count(count, root.get());
        built.roots.clear();
        engine->Step(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK_CAPTURE(BuildTemplate, LetterW, std::string("Prefabs/Patterns/W"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildTemplate, CartoonWoodpecker, std::string("Prefabs/Cartoons/WOODPECKER"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
