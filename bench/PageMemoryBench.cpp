// Resident memory of the shipped game's pages: the game runs headless on its own assets
// (frames discarded, pictures decoded in memory as in a windowed run), shows the start
// page, visits each page of kVisits and comes back. Each visit is one iteration:
//   rss_start_MiB      resident set on the start page before the first visit
//   rss_away_MiB       resident set on the visited page
//   rss_back_MiB       resident set on the start page after the visit
//   start_bound_MiB    pixels of the start page's bound pictures (its resource binding's
//                      ImagesToLoad) resident while it is shown
//   start_bound_away_MiB  the same while the visited page is shown: 0 is the aim
//   away_bound_MiB     the visited page's bound pictures while it is shown
//   away_bound_back_MiB   the same once back on the start page: 0 is the aim
// Time per iteration: the stepped frames of the two navigations (the loading screen's
// minimum time is 0.75 s of stepped time each way), so it is the engine's cost of them.
// Later pages join by adding their scene names to kVisits. The game page is visited
// without a letter (it plays the first one) and is left during the first letter's tracing.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ApplicationBase.h"
#include "app/EntryPointBase.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/SceneManager.h"
#include "resources/ResourcesLoaderSettingsBase.h"
#include "support/BenchEngine.h"

namespace tw {
namespace {

const char* const kVisits[] = {"SecondPage", "Game"};

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

NavigationController* Nav() {
    return dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
}

bool Settled(const char* scene) {
    NavigationController* nav = Nav();
    PageBase* page = nav ? nav->CurrentPage.Get() : nullptr;
    return page && page->IsActiv && !nav->IsNavigationRan && page->PageBaseLink.SceneName == scene;
}

void StepUntil(Engine& engine, const char* scene) {
    for (int i = 0; i < 1200 && !Settled(scene); ++i)
        engine.Step(1.0 / 60.0);
}

// Pixels of `paths` (binding paths) resident in the store, in MiB.
double BoundMiB(Engine& engine, const std::vector<std::string>& paths) {
    double bytes = 0;
    for (const std::string& path : paths) {
        const std::string key = path.substr(0, path.rfind('.'));
        if (auto* t = static_cast<Texture*>(engine.Assets().FindLoaded(key, Texture::StaticType())))
            bytes += 4.0 * t->GetWidth() * t->GetHeight();
    }
    return bytes / 1048576.0;
}

// The picture paths of the current page's resource binding.
std::vector<std::string> BoundPaths() {
    std::vector<std::string> paths;
    if (auto* b = Nav()->CurrentPage->GetComponent<ResourcesLoaderSettingsBase>()) {
        for (const AssetToLoad& a : b->ImagesToLoad)
            paths.push_back(a.Path);
    }
    return paths;
}

void BM_PageVisit(benchmark::State& state) {
    const char* visit = kVisits[state.range(0)];
    bench::BenchEngine engine(1280, 800, bench::BenchEngine::Output::Discard, TW_ASSETS_DIR);
    if (!engine->Scenes().LoadSceneNow("Application").empty()) {
        state.SkipWithError("no Application scene");
        return;
    }
    // The start page is whatever the application names (the menu page in the game).
    const std::string startScene =
        dynamic_cast<ApplicationBase*>(EntryPointBase::Current.Get())->StartPage.SceneName;
    StepUntil(*engine, startScene.c_str());
    // Past the splash, so its picture is gone too.
    for (int i = 0; i < 5 * 60; ++i)
        engine->Step(1.0 / 60.0);
    const std::vector<std::string> startBound = BoundPaths();
    const double start = ResidentMiB(), startBoundMiB = BoundMiB(*engine, startBound);
    double away = 0, back = 0, startAway = 0, awayBound = 0, awayBack = 0;
    for (auto _ : state) {
        Nav()->NavitageTo(Application::GetSceneLink(visit));
        StepUntil(*engine, visit);
        away = ResidentMiB();
        startAway = BoundMiB(*engine, startBound);
        const std::vector<std::string> visitBound = BoundPaths();
        awayBound = BoundMiB(*engine, visitBound);
        Nav()->GoBack();
        StepUntil(*engine, startScene.c_str());
        back = ResidentMiB();
        awayBack = BoundMiB(*engine, visitBound);
    }
    state.counters["rss_start_MiB"] = start;
    state.counters["rss_away_MiB"] = away;
    state.counters["rss_back_MiB"] = back;
    state.counters["start_bound_MiB"] = startBoundMiB;
    state.counters["start_bound_away_MiB"] = startAway;
    state.counters["away_bound_MiB"] = awayBound;
    state.counters["away_bound_back_MiB"] = awayBack;
    state.SetLabel(visit);
    EntryPointBase::ResetRegistryForTests();
}
BENCHMARK(BM_PageVisit)
    ->DenseRange(0, static_cast<int>(std::size(kVisits)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
