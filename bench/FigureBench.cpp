// Skeletal figures: 200 figures of 20 bones and 20 slots each, all animating (every bone
// turned, moved and scaled by its own keys, some segments curved, a looping animation
// with an event), drawn every frame on a 1280x800 screen. One iteration is one engine
// frame (Engine::Step: the figures' updates, poses, bone placements, quads, batching).
//   EngineOnly: into a display that discards the batches: what the figures cost the
//               engine before any pixel is filled.
//   Software:   SDL's software renderer filling the pixels as well.
// Global operator new is replaced by a counting one; "allocs/frame" counts every
// allocation of the timed frames, the engine's own frame dispatch included (an empty
// frame makes 9).
// Target: at most 2 ms per engine-only frame (an eighth of a 60 fps frame); the figures
// add no allocation to steady frames.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets/AssetStore.h"
#include "platform/display/DisplayModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "support/BenchEngine.h"
#include "support/CountingAllocator.h"

namespace tw {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kFigures = 200;
constexpr int kBones = 20;

// A tree of 20 bones (bone i hangs from bone (i - 1) / 2), one slot each, and a 2 s
// looping animation with five keys per timeline.
std::string FigureJson() {
    std::string bones, slots, timelines;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "b" + std::to_string(i);
        bones += (i ? "," : "") + std::string("{\"name\": \"") + name + "\"" +
                 (i ? ", \"parent\": \"b" + std::to_string((i - 1) / 2) +
                          "\", \"x\": " + std::to_string(12 + i % 3 * 4) +
                          ", \"rotation\": " + std::to_string(i * 37 % 360)
                    : std::string()) +
                 "}";
        slots += (i ? "," : "") + std::string("{\"name\": \"") + name + "\", \"bone\": \"" + name +
                 "\", \"attachment\": \"part\", \"attachments\": {\"part\": {\"sprite\": "
                 "\"part\"}}}";
        std::string rotate, translate, scale;
        for (int k = 0; k < 5; ++k) {
            const std::string t = std::to_string(k * 0.5);
            const char* curve = k % 2 ? ", \"curve\": \"smooth\"" : "";
            rotate += (k ? "," : "") + std::string("{\"time\": ") + t +
                      ", \"angle\": " + std::to_string((k % 2 ? 1 : -1) * (10 + i)) + curve + "}";
            translate += (k ? "," : "") + std::string("{\"time\": ") + t +
                         ", \"x\": " + std::to_string(k % 3) +
                         ", \"y\": " + std::to_string(k % 2 * 3) + "}";
            scale += (k ? "," : "") + std::string("{\"time\": ") + t +
                     ", \"x\": " + std::to_string(1 + k % 2 * 0.2) + ", \"y\": 1}";
        }
        timelines += (i ? "," : "") + std::string("\"") + name + "\": {\"rotate\": [" + rotate +
                     "], \"translate\": [" + translate + "], \"scale\": [" + scale + "]}";
    }
    return R"({"format": "tracewild-skeleton", "version": 1, "bones": [)" + bones +
           "], \"slots\": [" + slots + "], \"animations\": {\"move\": {\"bones\": {" + timelines +
           "}, \"events\": [{\"time\": 1, \"name\": \"step\"}]}}}";
}

class Figures {
public:
    explicit Figures(bool software)
        : engine_(kWidth, kHeight,
                  software ? bench::BenchEngine::Output::Software
                           : bench::BenchEngine::Output::Discard),
          error_(engine_.Error()) {
        Entity* cam = Entity::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = kHeight / 200.0f;  // 100 px a unit
        Texture* texture = Texture::Create(24, 12, "Part");
        texture->Fill({1, 0.6f, 0.2f, 0.9f});
        Sprite* part = Sprite::Create(texture, Rect(0, 0, 24, 12), {0.1f, 0.5f});
        std::string error;
        auto data = SkeletonData::Parse(
            FigureJson(), "Bench.skeleton.json", error,
            [part](const std::string&, const std::string&, std::string&) { return part; });
        if (!data) {
            error_ = error;
            return;
        }
        SkeletonData* shared = engine_->Assets().Add(std::move(data));
        for (int i = 0; i < kFigures; ++i) {
            Entity* e = Entity::Create("Figure");
            e->GetTransform()->SetPosition({-5.6f + (i % 20) * 0.6f, -3.2f + (i / 20) * 0.7f, 0});
            auto* f = e->AddComponent<SkeletonAnimation>();
            f->skeletonData = shared;
            f->startingAnimation = "move";
            f->startingLoop = true;
            f->GetAnimationState().EventTriggered += [this](const SkeletonEvent&) { ++events_; };
            // Out of step with each other.
            f->timeScale = 0.8f + 0.4f * static_cast<float>(i) / kFigures;
        }
    }
    const std::string& Error() const { return error_; }
    void Frame() { engine_->Step(1.0 / 60.0); }
    int Quads() const { return DisplayModule::Of(*engine_).LastFrameStats().sprites; }
    int DrawCalls() const { return DisplayModule::Of(*engine_).LastFrameStats().drawCalls; }
    long Events() const { return events_; }

private:
    bench::BenchEngine engine_;
    std::string error_;
    long events_ = 0;
};

void Run(benchmark::State& state, bool software) {
    Figures figures(software);
    if (!figures.Error().empty()) {
        state.SkipWithError(figures.Error().c_str());
        return;
    }
    for (int i = 0; i < 130; ++i)
        figures.Frame();  // past the first loop: caches grown
    uint64_t allocations = 0;
    {
        bench::CountAllocations count;
        for (auto _ : state)
            figures.Frame();
        allocations = count.All();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
    state.counters["quads"] = figures.Quads();
    state.counters["drawCalls"] = figures.DrawCalls();
    state.counters["events"] = static_cast<double>(figures.Events());
}

void BM_FiguresEngineOnly(benchmark::State& state) {
    Run(state, false);
}
void BM_FiguresSoftware(benchmark::State& state) {
    Run(state, true);
}

BENCHMARK(BM_FiguresEngineOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FiguresSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
