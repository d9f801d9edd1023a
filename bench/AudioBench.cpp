// Audio costs: mixing many playing sources, decoding a minute of Ogg Vorbis, and an
// engine frame with playing audio sources.
//
// The mixing benchmarks render one second of 48 kHz stereo per iteration in blocks of
// 800 frames (one frame at 60 fps, as the engine does), so "CPU per audio second" is the
// iteration time; the target is under 2 % of one core (20 ms per second of sound).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioCodec.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"

namespace tw {
namespace {

AudioData Tone(double seconds, double hz, int rate, int channels) {
    AudioData d;
    d.channels = channels;
    d.sampleRate = rate;
    const auto frames = static_cast<size_t>(seconds * rate);
    d.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double v =
            0.1 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c)
            d.samples[i * static_cast<size_t>(channels) + c] = static_cast<int16_t>(v * 32767);
    }
    return d;
}

constexpr int kOutRate = 48000;
constexpr size_t kBlock = 800;

// 32 looping sources of the given rate, half mono and half stereo, started at spread
// times; one second of output per iteration.
void MixSources(benchmark::State& state, int clipRate, bool muted) {
    const int sources = static_cast<int>(state.range(0));
    AudioMixer mixer(kOutRate, 2);
    std::vector<std::shared_ptr<const AudioData>> clips;
    for (int i = 0; i < sources; ++i) {
        clips.push_back(std::make_shared<const AudioData>(
            Tone(1.3 + 0.1 * i, 200.0 + 37 * i, clipRate, 1 + i % 2)));
        mixer.Start(clips.back(), i * 97, 0.0, true, muted ? 0.0f : 0.5f);
    }
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        for (int b = 0; b < kOutRate / static_cast<int>(kBlock); ++b)
            mixer.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["audio_seconds"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Mix_Resampled44k(benchmark::State& state) {
    MixSources(state, 44100, false);
}
void BM_Mix_Native48k(benchmark::State& state) {
    MixSources(state, 48000, false);
}
void BM_Mix_Muted(benchmark::State& state) {
    MixSources(state, 44100, true);
}
BENCHMARK(BM_Mix_Resampled44k)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix_Native48k)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix_Muted)->Arg(32)->Unit(benchmark::kMillisecond);

// A minute of 44.1 kHz stereo Vorbis (tests/data, made once with oggenc -q 0 from a
// generated tone) decoded into memory.
void BM_DecodeOgg60s(benchmark::State& state) {
    const std::string path = std::string(TW_ASSETS_DIR) + "/../tests/data/tone-stereo-44k-60s.ogg";
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    AudioData d;
    std::string error;
    for (auto _ : state) {
        if (!DecodeOggVorbis(bytes.data(), bytes.size(), d, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(d.samples.data());
    }
    state.counters["seconds_decoded"] = d.Seconds();
    state.counters["MB_in_memory"] = static_cast<double>(d.samples.size() * sizeof(int16_t)) / 1e6;
}
BENCHMARK(BM_DecodeOgg60s)->Unit(benchmark::kMillisecond);

// Throws the sound away (the engine with no output skips mixing altogether).
class DiscardOutput final : public AudioOutput {
public:
    std::string Describe() const override { return "discard"; }
    int SampleRate() const override { return kOutRate; }
    int Channels() const override { return 2; }
    void Write(const float* samples, size_t frames) override {
        benchmark::DoNotOptimize(samples + frames);
    }
};

// One 60 fps engine frame with 32 playing audio sources: the module's share of a frame.
void BM_EngineFrame32Sources(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    EngineOptions o;
    o.assetsFolder = (std::filesystem::temp_directory_path() / "tracewild-bench-audio").string();
    std::filesystem::create_directories(o.assetsFolder + "/Resources");
    std::filesystem::create_directories(o.assetsFolder + "/Scenes");
    o.fixedDeltaTime = 1000;
    Engine engine(o);
    AudioModule::Of(engine).SetOutput(std::make_unique<DiscardOutput>());
    for (int i = 0; i < 32; ++i) {
        auto* s = Entity::Create("S")->AddComponent<AudioSource>();
        s->SetClip(AudioClip::Create("t", Tone(2.0, 300.0 + i, 44100, 1 + i % 2)));
        s->SetLoop(true);
        s->SetVolume(0.5f);
        s->Play();
    }
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_EngineFrame32Sources)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
