// Engine costs: per-frame dispatch, instantiating a template, loading a scene file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace tw {

// A component with a small every-frame step.
class Spinner : public Component {
    TW_OBJECT(Spinner, Component)
public:
    float Speed = 1;
    float angle = 0;

protected:
    // A constant step instead of the frame time keeps the work per call the same: one multiply and
    // one add.
    void Update() override { angle += Speed * 0.016f; }
};

// Carries a reference to another scene object, so copying and loading have a link to deal with as
// well as a plain value.
class Marker : public Component {
    TW_OBJECT(Marker, Component)
public:
    Ref<Entity> Target;
    int Value = 0;
};

// The registered names are the keys BM_LoadScene writes under "fields"; renaming one means
// changing that JSON too.
TW_REGISTER_TYPE(Spinner) {
    type.Field("Speed", &Spinner::Speed);
}
TW_REGISTER_TYPE(Marker) {
    type.Field("Target", &Marker::Target);
    type.Field("Value", &Marker::Value);
}

namespace {

std::string TempAssets() {
    auto dir = std::filesystem::temp_directory_path() / "tracewild-bench-assets";
    std::filesystem::create_directories(dir / "Scenes");
    std::filesystem::create_directories(dir / "Resources");
    return dir.string();
}

EngineOptions Options() {
    EngineOptions o;
    o.assetsFolder = TempAssets();
    o.fixedDeltaTime = 1000;  // frames only
    return o;
}

void BM_DispatchFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(Options());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        Entity::Create("S" + std::to_string(i))->AddComponent<Spinner>();
    // One untimed frame first, so that first-frame work of the new components stays out of the
    // measurement.
    engine.Step(1.0 / 60);
    for (auto _ : state)
        engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DispatchFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A template of 200 scene objects (a root, 19 branches of 10 leaves) and 400 components
// whose references point inside the tree.
Entity* BuildTemplate() {
    Entity* root = Entity::Create("Root");
    root->SetActive(false);
    int objects = 1, components = 0;
    Entity* branch = nullptr;
    while (objects < 200) {
        // N1, N11 and so on to N191 hang from the root, and each becomes the parent of the objects
        // after it: N2 to N10 go under N1. The first pass has objects at 1, so branch is set
        // before it is used as a parent.
        Entity* e =
            Entity::Create("N" + std::to_string(objects), objects % 10 == 1 ? root : branch);
        if (objects % 10 == 1) branch = e;
        ++objects;
        e->AddComponent<Spinner>();
        e->AddComponent<Marker>()->Target = root;
        components += 2;
    }
    root->AddComponent<Spinner>();
    root->AddComponent<Marker>();
    return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(Options());
    Entity* templ = BuildTemplate();
    for (auto _ : state) {
        Entity* copy = Instantiate(templ);
        copy->SetActive(true);  // run OnCreate and OnEnable as a live copy would
        // No Step runs in this loop, so the copy is destroyed at once, before the next one is
        // made. The pause keeps that cost out of the figure.
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    EngineOptions o = Options();
    std::ostringstream s;
    s << R"({"format":"tracewild-scene","version":1,"objects":[)";
    for (int i = 0; i < 500; ++i) {
        if (i) s << ',';
        // For i = 2 this writes id 3, name O2 and position [2,2,0]. Ids start at 1, so the ref 1
        // in every Marker's Target is the first object, O0.
        s << R"({"id":)" << i + 1 << R"(,"name":"O)" << i << R"(","transform":{"localPosition":[)"
          << i << R"(,2,0]},"components":[{"type":"Spinner","fields":{"Speed":2}},)"
          << R"({"type":"Marker","fields":{"Value":)" << i << R"(,"Target":{"ref":1}}}]})";
    }
    s << "]}";
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the scene is loaded.
    std::ofstream(o.assetsFolder + "/Scenes/Big.json") << s.str();
    Engine engine(o);
    for (auto _ : state) {
        std::string error = engine.Scenes().LoadSceneNow("Big");
        if (!error.empty()) state.SkipWithError(error.c_str());
        state.PauseTiming();
        engine.Scenes().UnloadSceneAsync("Big");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
