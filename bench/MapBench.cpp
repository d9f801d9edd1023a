// The level map (the game's template: six scenery parts, 26 letter buttons with their
// figures, the speaker, the tap hand) on a 1280 x 800 canvas scaled like the menu page.
//
//   MapGlide/Frame: one Engine::Step while the map glides from part to part (a new glide
//     starts whenever one lands), drawn into a display that discards the batches: the
//     glide routine, the figures, the canvas walk and batching.
//   MapOpen: the map shown (activated: it jumps to its part and unblocks its letters),
//     filled for OpenLevels 5 (InitMap), and its first frame.

#include <benchmark/benchmark.h>

#include "menu/MapControllerPopUp.h"
#include "platform/assets/AssetStore.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Template.h"
#include "support/BenchEngine.h"

namespace tw {
namespace {

class MapScene {
public:
    MapScene() : engine_(1280, 800, bench::BenchEngine::Output::Discard, TW_ASSETS_DIR) {
        Entity* root = Entity::Create("Canvas", nullptr, true);
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {2048, 1536};
        scaler->matchWidthOrHeight = 0;
        const auto* t = engine_->Assets().Load<Template>("Prefabs/LevelMap");
        Entity* copy = t ? Instantiate(t, root) : nullptr;
        map_ = copy ? copy->GetComponent<MapControllerPopUp>() : nullptr;
        if (map_) map_->InitMap(0, 0);
        engine_->StepFrames(10, 1.0 / 60);
    }
    MapControllerPopUp* Map() const { return map_; }
    void Step() { engine_->Step(1.0 / 60); }

private:
    bench::BenchEngine engine_;
    MapControllerPopUp* map_ = nullptr;
};

void BM_MapGlide_Frame(benchmark::State& state) {
    MapScene scene;
    MapControllerPopUp* map = scene.Map();
    if (!map) {
        state.SkipWithError("no level map");
        return;
    }
    int part = 0;
    for (auto _ : state) {
        if (!map->IsMapBusy) {
            part = (part + 1) % MapControllerPopUp::PartsCount;
            map->CenterMap(part, false, nullptr);
        }
        scene.Step();
    }
}

void BM_MapOpen(benchmark::State& state) {
    MapScene scene;
    MapControllerPopUp* map = scene.Map();
    if (!map) {
        state.SkipWithError("no level map");
        return;
    }
    for (auto _ : state) {
        map->GetEntity()->SetActive(true);
        map->InitMap(5, 5);
        scene.Step();
        state.PauseTiming();
        map->GetEntity()->SetActive(false);
        scene.Step();
        state.ResumeTiming();
    }
}

}  // namespace
}  // namespace tw

BENCHMARK(tw::BM_MapGlide_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(tw::BM_MapOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
