// Screen-space UI cost: a canvas of 300 images (a third of them sliced, a sprite sheet
// shared by all) and 50 texts of two sizes on a 1280 x 800 screen, drawn every frame,
// and raycasts through it.
//
//   Frame/EngineOnly: Engine::Step into a display that discards the batches: the scene
//     walk, the canvas groups, the image quads, the text glyph quads from their kept
//     layouts, batching. Images move every frame.
//   Frame/EngineOnly/TextChanges: the same with every text's content changed each
//     frame, so each one is laid out again (the worst case; its glyphs are cached).
//   Frame/Software: the same frame drawn by SDL's software renderer (the pixels too).
//   Raycast/Hit and /Miss: one UIEventSystem::Raycast (a fresh look at the canvas), on a
//     point covered by the bottom-most image only (so the search passes every target
//     above it) and on an empty point (all 350 targets tested).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayModule.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/UIEventSystem.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "support/BenchEngine.h"

namespace tw {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kImages = 300;
constexpr int kTexts = 50;

class UIScene {
public:
    explicit UIScene(bool software)
        : engine_(
              kWidth, kHeight,
              software ? bench::BenchEngine::Output::Software : bench::BenchEngine::Output::Discard,
              TW_ASSETS_DIR) {  // the game's fonts
        Entity* root = Entity::Create("Canvas", nullptr, true);
        root->AddComponent<Canvas>();
        // One sheet of four pictures, as game art comes.
        Texture* sheet = Texture::Create(128, 128, "Sheet");
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x)
                sheet->SetPixel(
                    x, y, {x / 128.0f, y / 128.0f, 0.5f, (x % 64 < 4 || y % 64 < 4) ? 1.0f : 0.8f});
        }
        Sprite* sprites[4];
        for (int i = 0; i < 4; ++i)
            sprites[i] = Sprite::Create(sheet, Rect(float(i % 2) * 64, float(i / 2) * 64, 64, 64));

        uint32_t seed = 7;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        // Panels of ten images each, a canvas group on every panel.
        Entity* panel = nullptr;
        for (int i = 0; i < kImages; ++i) {
            if (i % 10 == 0) {
                panel = Entity::Create("Panel", root, true);
                panel->GetRectTransform()->StretchToParent();
                panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
            }
            Entity* e = Entity::Create("Image", panel, true);
            RectTransform* r = e->GetRectTransform();
            r->SetAnchorMin({0, 0});
            r->SetAnchorMax({0, 0});
            r->SetAnchoredPosition({next() * kWidth, next() * kHeight});
            r->SetSizeDelta({40 + next() * 120, 40 + next() * 120});
            auto* image = e->AddComponent<UIImage>();
            image->sprite = sprites[i % 4];
            if (i % 3 == 0) {
                image->type = ImageType::Sliced;
                image->sliceBorder = {8, 8, 8, 8};
            }
            images_.push_back(r);
        }
        // The bottom-most image, alone at the top-left corner, for the hit raycast.
        images_.front()->SetAnchoredPosition({0, kHeight - 20.0f});
        images_.front()->SetSizeDelta({20, 20});
        for (int i = 0; i < kTexts; ++i) {
            Entity* e = Entity::Create("Text", root, true);
            RectTransform* r = e->GetRectTransform();
            r->SetAnchorMin({0, 0});
            r->SetAnchorMax({0, 0});
            r->SetPivot({0, 0});
            r->SetAnchoredPosition({next() * (kWidth - 300), 40 + next() * (kHeight - 120)});
            r->SetSizeDelta({300, 80});
            auto* t = e->AddComponent<UIText>();
            t->text = "Letter " + std::to_string(i) + ": trace the wild animal";
            t->fontSize = i % 2 ? 24 : 32;
            t->alignment = TextAnchor::MiddleCenter;
            texts_.push_back(t);
        }
        for (int i = 0; i < 3; ++i)
            Frame(false);  // glyphs rasterised, layouts made
    }
    void Frame(bool changeTexts) {
        for (size_t i = 0; i < images_.size(); i += 7) {
            Vector2 p = images_[i]->GetAnchoredPosition();
            images_[i]->SetAnchoredPosition({p.x + ((frame_ & 1) ? 1.0f : -1.0f), p.y});
        }
        if (changeTexts) {
            for (size_t i = 0; i < texts_.size(); ++i)
                texts_[i]->text =
                    "Letter " + std::to_string((frame_ + i) % 26) + ": trace the wild animal";
        }
        engine_->Step(1.0 / 60.0);
        ++frame_;
    }
    const FrameStats& Stats() const { return DisplayModule::Of(*engine_).LastFrameStats(); }

private:
    bench::BenchEngine engine_;
    std::vector<RectTransform*> images_;
    std::vector<UIText*> texts_;
    int64_t frame_ = 0;
};

void Frame(benchmark::State& state, bool software, bool changeTexts) {
    UIScene scene(software);
    for (auto _ : state)
        scene.Frame(changeTexts);
    state.counters["quads"] = scene.Stats().quads;
    state.counters["drawCalls"] = scene.Stats().drawCalls;
}

void BM_Frame_EngineOnly(benchmark::State& state) {
    Frame(state, false, false);
}
void BM_Frame_EngineOnly_TextChanges(benchmark::State& state) {
    Frame(state, false, true);
}
void BM_Frame_Software(benchmark::State& state) {
    Frame(state, true, false);
}

void Raycast(benchmark::State& state, Vector2 point, bool hit) {
    UIScene scene(false);
    UIEventSystem& events = *UIEventSystem::Current();
    for (auto _ : state) {
        RaycastResult r = events.Raycast(point);
        benchmark::DoNotOptimize(r);
        if (r.IsValid() != hit) {
            state.SkipWithError("the raycast did not find what it should");
            break;
        }
    }
}

void BM_Raycast_Hit(benchmark::State& state) {
    Raycast(state, {10, kHeight - 10.0f}, true);
}
void BM_Raycast_Miss(benchmark::State& state) {
    Raycast(state, {-50, -50}, false);
}

BENCHMARK(BM_Frame_EngineOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_EngineOnly_TextChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raycast_Hit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast_Miss)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
