// Resident memory of the shipped game's pages: the game runs headless on its own assets
// (frames discarded, pictures decoded in memory as in a windowed run) and starts on its
// start page, the menu. Resident set from /proc/self/statm; "bound" is the pixels of a
// binding's pictures (its ImagesToLoad) resident in the asset store, as RGBA. With
// TW_TRIM=1 the heap is trimmed (malloc_trim) before each sample, which tells memory
// in use from what the allocator keeps after a picture is freed.
//
// BM_PageVisit/N: the menu, then each iteration visits page kVisits[N] and comes back:
//   rss_start_MiB      resident set on the menu before the first visit
//   rss_away_MiB       resident set on the visited page
//   rss_back_MiB       resident set on the menu after the visit
//   start_bound_MiB    the menu's bound pictures while it is shown
//   start_bound_away_MiB  the same while the visited page is shown: 0 is the aim
//   away_bound_MiB     the visited page's bound pictures while it is shown
//   away_bound_back_MiB   the same once back on the menu: 0 is the aim
//   Time: the stepped frames of the two navigations (the loading screen's minimum time
//   is 0.75 s of stepped time each way), so the engine's cost of them.
// The game page is given a letter (K) and left during its tracing.
//
// BM_MapOpenClose: each iteration opens the level map with the play button and closes
// it with the map's home button. Time: the opening alone (the click, which binds the
// map's pictures, decoded ahead by the store's workers as the menu arrived, and the first
// frame drawn with them).
//   rss_closed_MiB / rss_open_MiB    resident set on the menu with the map closed / open
//   map_bound_open_MiB / map_bound_closed_MiB   the map's bound pictures
//
// BM_MapLetterAndBack: the map open, each iteration taps the next letter (the game page
// with that letter), then goes back, which reopens the map: a child's round trip.
//   rss_map_MiB / rss_game_MiB / rss_back_MiB   on the map, on the game page, back on the map
//   map_bound_game_MiB   the map's pictures while the game page is shown: 0 is the aim

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <any>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ApplicationBase.h"
#include "app/EntryPointBase.h"
#include "menu/LoadLevelButton.h"
#include "menu/MainMenuPage.h"
#include "menu/MapControllerPopUp.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/gui/Button.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/SceneManager.h"
#include "resources/ResourcesLoaderSettingsBase.h"
#include "support/BenchEngine.h"
#include "ui/UIButtonSimple.h"

namespace tw {
namespace {

struct Visit {
    const char* scene;
    const char* letter;  // the navigation's argument, or none
};
const Visit kVisits[] = {{"Game", "K"}, {"ParentsCorner", nullptr}, {"SecondPage", nullptr}};

constexpr double kFrame = 1.0 / 60.0;

double ResidentMiB() {
    if (std::getenv("TW_TRIM")) malloc_trim(0);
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

bool Settled(const std::string& scene) {
    NavigationController* nav = Nav();
    PageBase* page = nav ? nav->CurrentPage.Get() : nullptr;
    return page && page->IsActiv && !nav->IsNavigationRan && page->PageBaseLink.SceneName == scene;
}

void StepUntil(Engine& engine, const std::string& scene) {
    for (int i = 0; i < 1200 && !Settled(scene); ++i)
        engine.Step(kFrame);
}

void Steps(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i)
        engine.Step(kFrame);
}

// The picture paths of a binding.
std::vector<std::string> BoundPaths(const ResourcesLoaderSettingsBase* binding) {
    std::vector<std::string> paths;
    if (binding) {
        for (const AssetToLoad& a : binding->ImagesToLoad)
            paths.push_back(a.Path);
    }
    return paths;
}

std::vector<std::string> PageBoundPaths() {
    return BoundPaths(Nav()->CurrentPage->GetComponent<ResourcesLoaderSettingsBase>());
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

MainMenuPage* Menu() {
    return dynamic_cast<MainMenuPage*>(Nav()->CurrentPage.Get());
}

// The shipped game past its splash, on the menu; the menu's scene name, or empty with
// the benchmark failed.
std::string StartGame(bench::BenchEngine& engine, benchmark::State& state) {
    if (!engine->Scenes().LoadSceneNow("Application").empty()) {
        state.SkipWithError("no Application scene");
        return {};
    }
    const std::string start =
        dynamic_cast<ApplicationBase*>(EntryPointBase::Current.Get())->StartPage.SceneName;
    StepUntil(*engine, start);
    // Past the splash, so its picture is gone too.
    Steps(*engine, 5 * 60);
    if (!Menu() || !Menu()->MapControllerPopUp) {
        state.SkipWithError("the start page is not the menu with its map");
        return {};
    }
    return start;
}

void OpenMap(Engine& engine) {
    Menu()->PlayButton->PerformClick();
    engine.Step(kFrame);
}

void CloseMap(Engine& engine) {
    Menu()->ButtonHome->Click.Invoke(Menu()->ButtonHome.Get());
    engine.Step(kFrame);
}

const ResourcesLoaderSettingsBase* MapBinding() {
    return Menu()->MapControllerPopUp->GetEntity()->GetComponent<ResourcesLoaderSettingsBase>();
}

void BM_PageVisit(benchmark::State& state) {
    const Visit& visit = kVisits[state.range(0)];
    bench::BenchEngine engine(1280, 800, bench::BenchEngine::Output::Discard, TW_ASSETS_DIR);
    const std::string start = StartGame(engine, state);
    if (start.empty()) return;
    const std::vector<std::string> startBound = PageBoundPaths();
    const double startRss = ResidentMiB(), startBoundMiB = BoundMiB(*engine, startBound);
    double away = 0, back = 0, startAway = 0, awayBound = 0, awayBack = 0;
    for (auto _ : state) {
        const PageBaseLink link = Application::GetSceneLink(visit.scene);
        if (visit.letter)
            Nav()->NavitageTo(link, std::any(std::string(visit.letter)));
        else
            Nav()->NavitageTo(link);
        StepUntil(*engine, visit.scene);
        away = ResidentMiB();
        startAway = BoundMiB(*engine, startBound);
        const std::vector<std::string> visitBound = PageBoundPaths();
        awayBound = BoundMiB(*engine, visitBound);
        Nav()->GoBack();
        StepUntil(*engine, start);
        back = ResidentMiB();
        awayBack = BoundMiB(*engine, visitBound);
    }
    state.counters["rss_start_MiB"] = startRss;
    state.counters["rss_away_MiB"] = away;
    state.counters["rss_back_MiB"] = back;
    state.counters["start_bound_MiB"] = startBoundMiB;
    state.counters["start_bound_away_MiB"] = startAway;
    state.counters["away_bound_MiB"] = awayBound;
    state.counters["away_bound_back_MiB"] = awayBack;
    state.SetLabel(visit.scene);
    EntryPointBase::ResetRegistryForTests();
}
BENCHMARK(BM_PageVisit)
    ->DenseRange(0, static_cast<int>(std::size(kVisits)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_MapOpenClose(benchmark::State& state) {
    bench::BenchEngine engine(1280, 800, bench::BenchEngine::Output::Discard, TW_ASSETS_DIR);
    if (StartGame(engine, state).empty()) return;
    const std::vector<std::string> mapBound = BoundPaths(MapBinding());
    double closed = 0, open = 0, boundOpen = 0, boundClosed = 0;
    for (auto _ : state) {
        closed = ResidentMiB();
        const auto began = std::chrono::steady_clock::now();
        OpenMap(*engine);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        Steps(*engine, 30);
        open = ResidentMiB();
        boundOpen = BoundMiB(*engine, mapBound);
        CloseMap(*engine);
        Steps(*engine, 30);
        boundClosed = BoundMiB(*engine, mapBound);
    }
    state.counters["rss_closed_MiB"] = closed;
    state.counters["rss_open_MiB"] = open;
    state.counters["map_bound_open_MiB"] = boundOpen;
    state.counters["map_bound_closed_MiB"] = boundClosed;
    EntryPointBase::ResetRegistryForTests();
}
BENCHMARK(BM_MapOpenClose)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MapLetterAndBack(benchmark::State& state) {
    bench::BenchEngine engine(1280, 800, bench::BenchEngine::Output::Discard, TW_ASSETS_DIR);
    const std::string start = StartGame(engine, state);
    if (start.empty()) return;
    const std::vector<std::string> mapBound = BoundPaths(MapBinding());
    OpenMap(*engine);
    Steps(*engine, 60);
    double onMap = 0, game = 0, back = 0, boundGame = 0;
    for (auto _ : state) {
        onMap = ResidentMiB();
        MapControllerPopUp* map = Menu()->MapControllerPopUp.Get();
        map->LoadLevelButtons.at(static_cast<size_t>(map->NextLetterIndex()))->OnLevelButtonClick();
        StepUntil(*engine, "Game");
        Steps(*engine, 60);
        game = ResidentMiB();
        boundGame = BoundMiB(*engine, mapBound);
        Nav()->GoBack();
        StepUntil(*engine, start);
        Steps(*engine, 60);
        back = ResidentMiB();
    }
    state.counters["rss_map_MiB"] = onMap;
    state.counters["rss_game_MiB"] = game;
    state.counters["rss_back_MiB"] = back;
    state.counters["map_bound_game_MiB"] = boundGame;
    state.counters["map_bound_back_MiB"] = BoundMiB(*engine, mapBound);
    EntryPointBase::ResetRegistryForTests();
}
BENCHMARK(BM_MapLetterAndBack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
