/*
 * Builds and tears down an engine for the long-run tools and reads its state back for them. The
 * constructor makes the folder, Start() sets up the process-wide hooks and options before loading
 * the scene, and Restart() drops the engine and goes through Start() again. Bridge calls and
 * opened addresses end up in one shared log, which outlives each engine. The queries look up the
 * live scene on every call, so the entity pointers they return should not be kept across a
 * Restart().
 */
#include "HeadlessGame.h"

#include <cstdlib>
#include <filesystem>

#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "childlock/UIButtonLockableBase.h"
#include "game/BezierCurve.h"
#include "game/DragablePoint.h"
#include "game/LetterOption.h"
#include "game/PageOption.h"
#include "menu/LoadLevelButton.h"
#include "menu/OptionsProvider.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "platform/core/Log.h"
#include "platform/display/Screen.h"
#include "platform/gui/UISelectable.h"
#include "platform/render/Camera.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/AppServices.h"
#include "promotion/EditorNativePlugin.h"
#include "promotion/NativePluginFactory.h"
#include "ui/PopUpBase.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw::tools {
namespace {

struct DepartureLog {
    uint64_t count = 0;
    std::string last;
    void Add(std::string what) {
        ++count;
        last = std::move(what);
    }
};
// Shared by every CountingPlugin and emptied by the HeadlessGame constructor, not by Start(), so
// the count carries on over restarts.
DepartureLog departures;

// The editor's bridge (quiet, nothing installed) with every way out of the game counted.
class CountingPlugin final : public EditorNativePlugin {
public:
    // None of these overrides calls the base class: the call is logged and goes no further.
    void RateThisApp() override { departures.Add("RateThisApp"); }
    void OpenAppPage() override { departures.Add("OpenAppPage"); }
    void RunOtherApp(const std::string& id) override { departures.Add("RunOtherApp " + id); }
    void ShowOtherApp(const std::string& id) override { departures.Add("ShowOtherApp " + id); }
    void ShowPublisherApps() override { departures.Add("ShowPublisherApps"); }
    void ShowPublisherApps(const std::string& name) override {
        departures.Add("ShowPublisherApps " + name);
    }
};

// Parents come before their children. An inactive entity ends the descent, so its whole subtree is
// left out.
void Walk(Entity* e, std::vector<Entity*>& out) {
    if (!e->ActiveInHierarchy()) return;
    out.push_back(e);
    for (size_t i = 0; i < e->ChildCount(); ++i)
        Walk(e->GetChild(i), out);
}

}  // namespace

HeadlessGame::HeadlessGame(HeadlessGameOptions options) : options_(std::move(options)) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tracewild-run-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself. If it fails, folder_ stays empty, which
    // Start() reports and the destructor takes as nothing to delete.
    if (mkdtemp(pattern.data())) folder_ = pattern;
    departures = {};
}

HeadlessGame::~HeadlessGame() {
    EntryPointBase::ResetRegistryForTests();
    engine_.reset();
    NativePluginFactory::ResetForTests();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::string HeadlessGame::Start() {
    if (folder_.empty()) return "no temporary folder for the preferences";
    Log::SetEchoToStderr(false);
    // Set before the engine is built, so a plugin made during start-up is already a counting one.
    NativePluginFactory::SetPluginMakerForTests([] { return std::make_shared<CountingPlugin>(); });
    EngineOptions o;
    o.headless = true;
    o.assetsFolder = options_.assetsFolder;
    o.preferencesPath = folder_ + "/preferences.db";
    // Each restart plays differently but repeatably: seed 7 gives 7 on the first start and 9 after
    // two restarts.
    o.randomSeed = options_.seed + static_cast<uint64_t>(restarts_);
    o.screenWidth = options_.width;
    o.screenHeight = options_.height;
    engine_ = std::make_unique<Engine>(o);
    engine_->App().SetRecordOpenedUrls(true);
    if (!options_.letter.empty() && !LetterOption::Set(options_.letter))
        return "no letter " + options_.letter;
    PageOption::Set(options_.startPage);
    std::string error = engine_->Scenes().LoadSceneNow("Application");
    if (error.empty()) PageOption::Apply(error);
    if (EntryPointBase* entry = EntryPointBase::Current.Get(); entry && error.empty())
        entry->NewsUrl = options_.newsUrl;
    return error;
}

std::string HeadlessGame::Restart() {
    // The address list belongs to the engine about to go, so its unread entries are logged first.
    // The next engine has its own list, hence the index back at 0.
    if (engine_) (void)Departures();
    urlsSeen_ = 0;
    EntryPointBase::ResetRegistryForTests();
    engine_.reset();
    ++restarts_;
    return Start();
}

uint64_t HeadlessGame::Departures() {
    // Web addresses join the bridge's calls in the order they are seen.
    const std::vector<std::string>& urls = engine_->App().OpenedUrls();
    // Only new entries are added: with 2 seen out of 3, just the third is logged, and a second
    // call adds nothing.
    for (; urlsSeen_ < urls.size(); ++urlsSeen_)
        departures.Add("OpenURL " + urls[urlsSeen_]);
    return departures.count;
}

// Refers to the shared log's own string, so the next departure changes it; copy it to keep it.
const std::string& HeadlessGame::LastDeparture() const {
    return departures.last;
}

PageBase* HeadlessGame::Page() const {
    auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    return nav ? nav->CurrentPage.Get() : nullptr;
}

std::string HeadlessGame::PageName() const {
    PageBase* page = Page();
    Scene* scene = page && page->GetEntity() ? page->GetEntity()->GetScene() : nullptr;
    return scene ? scene->GetName() : std::string();
}

std::vector<std::string> HeadlessGame::PopUpNames() const {
    std::vector<std::string> names;
    for (const Ref<PopUpBase>& p : PopUpBase::OpenPopUps()) {
        if (PopUpBase* popup = p.Get(); popup && popup->GetEntity())
            names.push_back(popup->GetEntity()->GetName());
    }
    return names;
}

OptionsProvider* HeadlessGame::Options() const {
    return dynamic_cast<OptionsProvider*>(EntryPointBase::Options.get());
}

std::vector<Target> HeadlessGame::Targets() const {
    std::vector<Entity*> active;
    SceneManager& scenes = engine_->Scenes();
    for (size_t s = 0; s < scenes.SceneCount(); ++s) {
        for (Entity* root : scenes.GetSceneAt(s)->GetRootObjects())
            Walk(root, active);
    }
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    std::vector<Target> targets;
    for (Entity* e : active) {
        // A pen is aimed at where it sits on its curve, and the continue keeps it from being
        // listed again as a button.
        if (auto* pen = e->GetComponent<DragablePoint>(); pen && pen->IsEnabled() && pen->Curve) {
            if (Camera* camera = Camera::Main()) {
                const Vector3 s = camera->WorldToScreenPoint(pen->PositionOnCurve);
                if (s.x >= 0 && s.x < w && s.y >= 0 && s.y < h)
                    targets.push_back({e, {s.x, h - s.y}, {1, 1}, false});
            }
            continue;
        }
        auto* button = e->GetComponent<UIButtonSimpleBase>();
        const bool aimed = (button && button->IsEnabled()) || e->GetComponent<UISelectable>() ||
                           e->GetComponent<LoadLevelButton>();
        const RectTransform* rect = aimed ? e->GetRectTransform() : nullptr;
        if (!rect) continue;
        Vector3 c[4];
        rect->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal, so their mean is the centre. Their y runs upwards and is
        // flipped: 100 and 300 in a window 800 high give 600 from the top.
        const Vector2 centre{(c[0].x + c[2].x) / 2, h - (c[0].y + c[2].y) / 2};
        // Only the centre counts: a button partly outside the window stays as long as its middle
        // is inside.
        if (centre.x < 0 || centre.x >= w || centre.y < 0 || centre.y >= h) continue;
        // A null button, as for a plain selectable, casts to null and so is reported as not
        // lockable.
        auto* lockable = dynamic_cast<UIButtonLockableBase*>(button);
        targets.push_back({e,
                           centre,
                           {std::abs(c[2].x - c[0].x), std::abs(c[2].y - c[0].y)},
                           lockable && lockable->UseChildLock});
    }
    return targets;
}

}  // namespace tw::tools
