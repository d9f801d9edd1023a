// Rendering cost: 500 rotated, alpha-blended sprites on a 2048 x 1536 screen, drawn by
// the engine (a full frame: scene walk, sorting, batching, SDL_RenderGeometry, present)
// and by raw SDL_RenderGeometry calls drawing the same quads on the same renderer, in
// the same run. Each iteration draws one frame of each, alternating, so both see the
// same machine state; the counters give both times and their ratio.
//
//   Software: SDL's software renderer on a surface (no display needed).
//   Gpu:      a window with the GPU renderer SDL picks; needs a display, e.g.
//             xvfb-run -a -s "-screen 0 2560x1600x24" bench_RenderBench  (llvmpipe)
//   EngineOnly: the engine's side alone, drawing into a display that discards
//             everything: what the engine adds to a frame before any pixel is filled.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/display/DisplayModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "support/BenchEngine.h"
#include "support/RawGeometry.h"

namespace tw {
namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr int kSprites = 500;
constexpr int kTextureSize = 128;
constexpr float kPixelsPerUnit = 100;

struct Quad {
    float x, y;   // centre, screen pixels (bottom-left origin)
    float size;   // pixels
    float angle;  // degrees
    float speed;  // degrees per frame
};

std::vector<Quad> MakeQuads() {
    std::vector<Quad> quads;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kSprites; ++i) {
        quads.push_back({next() * kWidth, next() * kHeight, 64 + next() * 128, next() * 360,
                         0.5f + next() * 2});
    }
    return quads;
}

// A soft disc, shaded across so that turning shows: alpha falls off towards the rim,
// so every quad blends.
Texture* MakeDisc() {
    Texture* t = Texture::Create(kTextureSize, kTextureSize, "Disc");
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            float dx = (x + 0.5f) / kTextureSize - 0.5f, dy = (y + 0.5f) / kTextureSize - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy) * 2;
            t->SetPixel(x, y, {1, 0.3f + 0.7f * x / kTextureSize, 0.3f, d < 1 ? 1 - d * d : 0});
        }
    }
    return t;
}

enum class Backend { Software, Window, Null };

class Scene500 {
public:
    explicit Scene500(Backend backend)
        : quads_(MakeQuads()),
          engine_(kWidth, kHeight, OutputFor(backend)),
          error_(engine_.Error()) {
        if (!error_.empty()) return;
        DisplayModule& display = engine_.Display();
        if (backend == Backend::Window) {
            WindowSettings w;
            w.width = kWidth;
            w.height = kHeight;
            std::string error;
            auto d = CreateWindowDisplay(w, error);
            if (!d) {
                error_ = error;
                return;
            }
            display.SetDisplay(std::move(d));
            int pw = 0, ph = 0;
            display.GetDisplay()->OutputSize(pw, ph);
            if (pw != kWidth || ph != kHeight) {
                error_ = "the window is " + std::to_string(pw) + "x" + std::to_string(ph) +
                         "; the display must be at least 2048x1536";
                return;
            }
        }
        name_ = display.GetDisplay()->RendererName();

        Entity* cam = Entity::Create("Camera");
        // World (0, 0) at the bottom-left corner, 100 pixels a unit.
        cam->GetTransform()->SetPosition(
            {kWidth / 2 / kPixelsPerUnit, kHeight / 2 / kPixelsPerUnit, -10});
        Camera* c = cam->AddComponent<Camera>();
        c->orthographicSize = kHeight / 2 / kPixelsPerUnit;
        texture_ = MakeDisc();
        Sprite* sprite = Sprite::Create(texture_, Rect(0, 0, kTextureSize, kTextureSize),
                                        {0.5f, 0.5f}, kPixelsPerUnit);
        for (const Quad& q : quads_) {
            Entity* e = Entity::Create("Sprite");
            e->GetTransform()->SetPosition({q.x / kPixelsPerUnit, q.y / kPixelsPerUnit, 0});
            e->GetTransform()->SetLocalScale({q.size / kTextureSize, q.size / kTextureSize, 1});
            auto* r = e->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            r->color = {1, 1, 1, 0.8f};
            transforms_.push_back(e->GetTransform());
        }
        if (backend != Backend::Null) {
            raw_ = std::make_unique<RawGeometry>(*display.GetDisplay(), *texture_);
            if (!raw_->Ok()) error_ = "raw geometry could not be set up";
        }
        indices_.reserve(kSprites * 6);
        for (int i = 0; i < kSprites; ++i) {
            const int b = i * 4;
            for (int k : {b, b + 1, b + 2, b, b + 2, b + 3})
                indices_.push_back(k);
        }
        vertices_.resize(kSprites * 4);
    }

    const std::string& Error() const { return error_; }

    void WriteShots(const std::string& dir, const std::string& tag) {
        DisplayModule& display = DisplayModule::Of(*engine_);
        display.RequestScreenshot(dir + "/" + tag + "-engine.png");
        EngineFrame();
        rawFrame_ = frame_ - 1;  // the same rotations
        // Read before presenting: a presented GPU frame is gone.
        RawFrame(false);
        Image img;
        std::string error;
        if (display.GetDisplay()->ReadPixels(img))
            WritePng(img, dir + "/" + tag + "-raw.png", error);
        display.GetDisplay()->Present();
    }
    const std::string& RendererName() const { return name_; }

    void EngineFrame() {
        for (size_t i = 0; i < quads_.size(); ++i) {
            transforms_[i]->SetEulerAngles({0, 0, quads_[i].angle + quads_[i].speed * frame_});
        }
        engine_->Step(1.0 / 60.0);
        ++frame_;
    }

    void RawFrame(bool present = true) {
        for (size_t i = 0; i < quads_.size(); ++i) {
            const Quad& q = quads_[i];
            const float a = (q.angle + q.speed * rawFrame_) * 3.14159265f / 180.0f;
            const float c = std::cos(a) * q.size * 0.5f, s = std::sin(a) * q.size * 0.5f;
            const float cx = q.x, cy = kHeight - q.y;  // window pixels, y down
            // Corners top-left, top-right, bottom-right, bottom-left (screen y up).
            const float lx[4] = {-1, 1, 1, -1}, ly[4] = {1, 1, -1, -1};
            const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) {
                const float wx = lx[k] * c - ly[k] * s, wy = lx[k] * s + ly[k] * c;
                vertices_[i * 4 + static_cast<size_t>(k)] = {cx + wx, cy - wy, 255,   255,
                                                             255,     204,     us[k], vs[k]};
            }
        }
        raw_->Frame({0.19f, 0.30f, 0.47f, 1}, vertices_.data(), static_cast<int>(vertices_.size()),
                    indices_.data(), static_cast<int>(indices_.size()), present);
        ++rawFrame_;
    }

private:
    static bench::BenchEngine::Output OutputFor(Backend backend) {
        switch (backend) {
            case Backend::Software:
                return bench::BenchEngine::Output::Software;
            case Backend::Null:
                return bench::BenchEngine::Output::Discard;
            default:
                return bench::BenchEngine::Output::Caller;
        }
    }

    std::vector<Quad> quads_;
    bench::BenchEngine engine_;
    std::unique_ptr<RawGeometry> raw_;  // after the engine: destroyed before it
    Texture* texture_ = nullptr;
    std::vector<Transform*> transforms_;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    std::string error_, name_;
    int frame_ = 0, rawFrame_ = 0;
};

void Run(benchmark::State& state, Backend backend) {
    const bool window = backend == Backend::Window;
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the GPU renderer");
        return;
    }
    Scene500 scene(backend);
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    // Warm up: uploads, caches, driver start-up.
    for (int i = 0; i < 5; ++i) {
        scene.EngineFrame();
        scene.RawFrame();
    }
    // TW_SCREENSHOTS=DIR writes one frame of each side, to see that they draw the same.
    if (const char* dir = std::getenv("TW_SCREENSHOTS"))
        scene.WriteShots(dir, window ? "gpu" : "software");
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.EngineFrame();
        auto t1 = Clock::now();
        scene.RawFrame();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["raw_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    state.SetLabel(scene.RendererName());
}

void BM_Sprites500_Software(benchmark::State& state) {
    Run(state, Backend::Software);
}
void BM_Sprites500_Gpu(benchmark::State& state) {
    Run(state, Backend::Window);
}

void BM_Sprites500_EngineOnly(benchmark::State& state) {
    Scene500 scene(Backend::Null);
    for (int i = 0; i < 5; ++i)
        scene.EngineFrame();
    for (auto _ : state)
        scene.EngineFrame();
}

BENCHMARK(BM_Sprites500_Software)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Sprites500_Gpu)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Sprites500_EngineOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
