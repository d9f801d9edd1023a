#include "platform/scene/Engine.h"
#include "platform/scene/EngineInternal.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/HeapPolicy.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/AppServices.h"
#include "platform/system/Preferences.h"

#ifndef TW_ASSETS_DIR
#define TW_ASSETS_DIR "assets"
#endif

namespace tw {

namespace {

Engine* current = nullptr;

// A function-local static is built on first use, so another file's static initialiser can register
// a factory whatever order those run in.
std::vector<Engine::ModuleFactory>& ModuleFactories() {
    static std::vector<Engine::ModuleFactory> factories;
    return factories;
}

// Runs one callback; an exception is logged and goes no further.
template <class F>
void Call(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->GetType().Name() + " failed: " + e.what(), c);
    } catch (...) {
        Log::Error(std::string(what) + " of " + c->GetType().Name() + " failed", c);
    }
}

void InsertByOrder(std::vector<Component*>& list, Component* c) {
    // Components register roughly in creation order: search from the back.
    auto it = list.end();
    // With orders 1, 4 and 7 in the list, a component of order 5 steps past 7, stops at 4 and is
    // inserted between them.
    while (it != list.begin() && (*(it - 1))->CreationOrder() > c->CreationOrder())
        --it;
    list.insert(it, c);
}

// Pre-order list of the subtree of `root` whose objects satisfy `take` (children of an
// object that is not taken are not visited).
template <class Pred>
void CollectSubtree(Entity* root, std::vector<Entity*>& out, Pred&& take) {
    if (!take(root)) return;
    out.push_back(root);
    for (size_t i = 0; i < root->ChildCount(); ++i)
        CollectSubtree(root->GetChild(i), out, take);
}

// A list for one subtree walk, taken from lists used before: destroying a few objects
// while the child plays would otherwise allocate in those frames. Walks nest (a
// callback activates or destroys more), hence a pool and not one list. Main thread.
class SubtreeList {
public:
    SubtreeList() {
        if (!pool_.empty()) {
            list_ = std::move(pool_.back());
            pool_.pop_back();
        }
    }
    ~SubtreeList() {
        // Clearing keeps the capacity for the next walk. While this list is in use it is not in
        // the pool, so a nested walk gets another.
        list_.clear();
        pool_.push_back(std::move(list_));
    }
    SubtreeList(const SubtreeList&) = delete;
    SubtreeList& operator=(const SubtreeList&) = delete;
    std::vector<Entity*>& operator*() { return list_; }

private:
    std::vector<Entity*> list_;
    static inline std::vector<std::vector<Entity*>> pool_;
};

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assert(!current && "only one engine may exist at a time");
    current = this;
    ReturnLargeBlocksAtOnce();
    if (options_.assetsFolder.empty()) {
        const char* env = std::getenv("TRACEWILD_ASSETS");
        options_.assetsFolder = env && *env ? env : TW_ASSETS_DIR;
    }
    time_.fixedDeltaTime = options_.fixedDeltaTime;
    // Room for what a busy frame destroys and starts (a letter's hint dots, a word's
    // letters), so the first such frames do not grow these lists mid-play.
    for (auto* list : {&destroyQueue_, &destroyBatch_})
        list->reserve(256);
    for (auto* list : {&graveyard_, &graveyardSpare_})
        list->reserve(256);
    for (auto* list : {&startQueue_, &startBatch_})
        list->reserve(256);
    entitiesWithHoles_.reserve(64);
    startDate_ = options_.startDate.value_or(DateTime::WallClockNow());
    app_ = std::make_unique<AppServices>();
    app_->SetStreamingAssetsPath(options_.assetsFolder + "/StreamingAssets");
    app_->SetRecordOpenedUrls(options_.headless);
    app_->SetIsPlaying(true);
    random_ = std::make_unique<Random>(options_.randomSeed);
    prefs_ = std::make_unique<Preferences>(options_.preferencesPath);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    assets_ = std::make_unique<AssetStore>(options_.assetsFolder + "/Resources");
    assets_->SetHost({[this] { return inFrame_; },
                      [this](std::unique_ptr<Asset> a) { Bury(std::move(a)); },
                      [this] { FlushGraveyard(); }, [this] { return app_->StreamingAssetsPath(); },
                      [this](Object* o) { Destroy(o); }});
    scenes_ = std::make_unique<SceneManager>(options_.assetsFolder + "/Scenes");
    for (ModuleFactory make : ModuleFactories()) {
        if (std::unique_ptr<EngineModule> m = make(*this)) {
            AddModule(m.get());
            ownedModules_.push_back(std::move(m));
        }
    }
}

Engine::~Engine() {
    inFrame_ = false;
    {
        // FlushGraveyard does nothing while this scope is open, so no memory goes before both the
        // scenes and the routines are finished.
        BusyScope busy(*this);
        scenes_->DestroyAll();
        routines_->StopAll();
    }
    FlushGraveyard();
    // Assets go after the scene objects, whose destructors may still release them; the second
    // flush frees what is buried here.
    assets_->DestroyAll();
    FlushGraveyard();
    prefs_->Flush();  // whatever was set but not yet flushed is saved on the way out
    scenes_.reset();
    assets_.reset();
    routines_.reset();
    prefs_.reset();
    modules_.clear();
    while (!ownedModules_.empty())
        ownedModules_.pop_back();  // last made, first gone
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine exists");
    return *current;
}

Engine* Engine::CurrentOrNull() {
    return current;
}

DateTime Engine::Now() const {
    // Headless time is the sum of the frame times given to Step, not the wall clock: after 90
    // frames of one second, Now is 90 seconds past the start date.
    if (options_.headless) return startDate_ + TimeSpan::FromSeconds(time_.realtime);
    return DateTime::WallClockNow();
}

// ---- frames ----

void Engine::Step(double frameTime, double restTime) {
    assert(!inFrame_ && "Step called from inside a frame");
    if (frameTime < 0) frameTime = 0;
    if (restTime < 0) restTime = 0;
    inFrame_ = true;
    time_.frameCount++;
    time_.unscaledDeltaTime = frameTime;
    time_.deltaTime = std::min(frameTime, Time::MaximumDeltaTime) * time_.timeScale;
    // A rest counts on every clock and for the fixed steps; only the frame time leaves it
    // out, so whatever starts in this frame (on a tick, on a touch) starts smoothly.
    const double rest = std::min(restTime, kMaxRestSeconds);
    time_.time += time_.deltaTime + rest * time_.timeScale;
    time_.fixedAccumulator += rest * time_.timeScale;
    time_.unscaledTime += frameTime + restTime;
    if (options_.headless) time_.realtime += frameTime + restTime;
    if (time_.realtime >= wakeAt_) wakeAt_ = FrameDemand::Never;  // due: asked again if still so

    // 1. platform events
    ForEachModule([](EngineModule* m) { m->PollEvents(); });
    DispatchFocusAndPause();
    scenes_->ProcessLoads();
    assets_->ProcessAsyncLoads();
    // 2. fixed steps
    RunFixedSteps();
    // 3. first-frame and every-frame steps
    RunStarts();
    {
        const size_t n = update_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = update_[i];
            if (!c->enableCalled_ || !c->started_ || !c->wantsUpdate_) continue;
            Call(c, "Update", [c] { c->Update(); });
            if (!c->wantsUpdate_) listsDirty_ = true;
        }
    }
    // 4. routines after the every-frame steps
    routines_->ResumeAfterUpdate();
    // 5. after-every-frame steps
    {
        const size_t n = late_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = late_[i];
            if (!c->enableCalled_ || !c->started_ || !c->wantsLateUpdate_) continue;
            Call(c, "LateUpdate", [c] { c->LateUpdate(); });
            if (!c->wantsLateUpdate_) listsDirty_ = true;
        }
    }
    // 6. rendering
    ForEachModule([](EngineModule* m) { m->Render(); });
    // 7. end-of-frame routines
    routines_->ResumeEndOfFrame();
    // 8. destruction, scene unloads, then asset unloads
    ProcessDestroyQueue();
    scenes_->ProcessUnloads();
    ProcessDestroyQueue();
    inFrame_ = false;
    FlushGraveyard();
    assets_->ProcessUnloads();
    FlushGraveyard();
    ForEachModule([](EngineModule* m) { m->FrameEnd(); });
    GatherDemand();
}

void Engine::RequestFrameIn(double seconds) {
    const double at = time_.realtime + (seconds > 0 ? seconds : 0);
    if (at < wakeAt_) wakeAt_ = at;
}

void Engine::RequestFixedSteps(int steps) {
    if (steps < 1) return;
    const uint64_t target = time_.fixedStepCount + static_cast<uint64_t>(steps);
    // A target already reached is spent: the new one replaces it.
    if (wakeFixedStep_ <= time_.fixedStepCount || target < wakeFixedStep_) wakeFixedStep_ = target;
}

double Engine::FixedWakeAt() const {
    if (wakeFixedStep_ == UINT64_MAX || time_.timeScale <= 0) return FrameDemand::Never;
    if (wakeFixedStep_ <= time_.fixedStepCount) return time_.realtime;
    // The accumulator holds the scaled time already gathered towards the next step.
    const double scaled =
        static_cast<double>(wakeFixedStep_ - time_.fixedStepCount) * time_.fixedDeltaTime -
        time_.fixedAccumulator;
    return time_.realtime + std::max(scaled, 0.0) / time_.timeScale;
}

void Engine::GatherDemand() {
    // What the engine itself still has to do in a next frame.
    if (!startQueue_.empty() || !destroyQueue_.empty() || !pendingAppEvents_.empty() ||
        scenes_->HasPendingWork() || assets_->PendingLoads() > 0) {
        wantNextFrame_ = true;
    }
    routines_->AddFrameDemand();
    if (wakeFixedStep_ <= time_.fixedStepCount) wakeFixedStep_ = UINT64_MAX;  // that step ran
    demand_ = {wantNextFrame_, wantAmbientFrame_ && !wantNextFrame_,
               std::min(wakeAt_, FixedWakeAt())};
    wantNextFrame_ = false;
    wantAmbientFrame_ = false;
}

void Engine::StepFrames(int count, double frameTime) {
    for (int i = 0; i < count; ++i)
        Step(frameTime);
}

int Engine::Run() {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const auto start = Clock::now();
    auto last = start;
    auto deadline = start;  // when the next paced frame is due
    bool rested = false;    // the loop rested since the last frame
    while (!quit_ && !app_->QuitRequested()) {
        const auto frameStart = Clock::now();
        double dt = time_.frameCount == 0 ? 0.0 : seconds(frameStart - last);
        last = frameStart;
        if (!options_.headless) time_.realtime = seconds(frameStart - start);
        const double frameRealtime = time_.realtime;
        // After a rest the frame is one period long and the rest is counted apart.
        const int targetFps = app_->TargetFrameRate();
        const double frameTime = rested && targetFps > 0 ? std::min(dt, 1.0 / targetFps) : dt;
        Step(frameTime, dt - frameTime);
        rested = false;
        if (quit_ || app_->QuitRequested()) break;
        const int fps = app_->TargetFrameRate();
        const double period = fps > 0 ? 1.0 / fps : 0.0;
        const auto now = Clock::now();
        double until = kMaxRestSeconds;  // the earliest deadline, at most the longest rest
        if (demand_.wakeAt < FrameDemand::Never)
            until = std::min(until, demand_.wakeAt - (frameRealtime + seconds(now - frameStart)));
        if (!demand_.nextFrame && !demand_.ambient) {
            // Nothing moves: no frames until an event or the earliest deadline.
            if (until > 0) Rest(until);
            rested = true;
            deadline = Clock::now();
            continue;
        }
        if (period <= 0) continue;
        // Ambient frames are paced as any: the display presents every third one.
        const auto step =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        bool held = false;
        ForEachModule([&](EngineModule* m) { held = held || m->HeldFrameTo(period); });
        if (held) {
            // The present waited for the display's vertical sync; a next frame that
            // presents nothing (an unchanged picture) is paced a period from it.
            deadline = now;
            continue;
        }
        // Deadlines a period apart hold the rate without drift; after falling more than
        // a frame behind the pacer starts again from now instead of hurrying.
        deadline += step;
        if (deadline + step < now) deadline = now;
        std::this_thread::sleep_until(deadline);
    }
    return 0;
}

void Engine::Rest(double seconds) {
    bool waited = false;
    ForEachModule([&](EngineModule* m) { waited = waited || m->WaitForEvent(seconds); });
    if (!waited) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    if (step <= 0) return;
    time_.fixedAccumulator += time_.deltaTime;
    // A tiny tolerance keeps exact multiples (0.25 s frames on a 0.25 s step) exact.
    while (time_.fixedAccumulator + 1e-9 >= step) {
        time_.fixedAccumulator -= step;
        time_.fixedStepCount++;
        time_.inFixedStep = true;
        const size_t n = fixed_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixed_[i];
            // Start may still be to come this frame; a timer begun at creation counts
            // from the first step after it.
            if (!c->enableCalled_ || c->enabledAtFixedStep_ >= time_.fixedStepCount ||
                !c->wantsFixedUpdate_)
                continue;
            Call(c, "FixedUpdate", [c] { c->FixedUpdate(); });
            if (!c->wantsFixedUpdate_) listsDirty_ = true;
        }
        routines_->ResumeFixedStep();
        ForEachModule([](EngineModule* m) { m->FixedStepEnd(); });
        time_.inFixedStep = false;
    }
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    // The two lists trade places and keep their room: starting components allocates
    // nothing once they have grown. Starts queue the components they make in the other.
    std::vector<Component*>& batch = startBatch_;
    batch.swap(startQueue_);
    std::sort(batch.begin(), batch.end(),
              [](Component* a, Component* b) { return a->CreationOrder() < b->CreationOrder(); });
    for (Component* c : batch)
        c->queuedForStart_ = false;
    BusyScope busy(*this);
    for (Component* c : batch) {
        if (c->IsDead() || c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        Call(c, "Start", [c] { c->Start(); });
    }
    batch.clear();
}

void Engine::DispatchFocusAndPause() {
    if (pendingAppEvents_.empty()) return;
    // Events posted by the callbacks wait for the next Step. Only enableCalled_ is checked below,
    // so a component can receive these before its Start.
    auto events = std::move(pendingAppEvents_);
    pendingAppEvents_.clear();
    BusyScope busy(*this);
    for (auto [kind, value] : events) {
        const size_t n = all_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = all_[i];
            if (!c->enableCalled_) continue;
            if (kind == 0) {
                Call(c, "OnApplicationFocus", [c, v = value] { c->OnApplicationFocus(v); });
            } else {
                Call(c, "OnApplicationPause", [c, v = value] { c->OnApplicationPause(v); });
            }
        }
    }
}

void Engine::PostFocus(bool hasFocus) {
    pendingAppEvents_.push_back({0, hasFocus});
}
void Engine::PostPause(bool paused) {
    pendingAppEvents_.push_back({1, paused});
}
void Engine::RequestQuit() {
    quit_ = true;
}

void Engine::AddModule(EngineModule* module) {
    if (std::find(modules_.begin(), modules_.end(), module) == modules_.end())
        modules_.push_back(module);
}

// Only ends the calls; a module made by a factory stays owned and lives until the engine is
// destroyed.
void Engine::RemoveModule(EngineModule* module) {
    std::erase(modules_, module);
}

void Engine::RegisterModuleFactory(ModuleFactory factory) {
    ModuleFactories().push_back(factory);
}

// Dead components stay in all_ until the next compaction, hence the check. Transforms and
// components whose OnCreate has not been reached are not in the list.
size_t Engine::LiveComponentCount() const {
    size_t n = 0;
    for (Component* c : all_)
        n += c->IsDead() ? 0 : 1;
    return n;
}

// ---- lifecycle ----

void Engine::AttachEntity(std::unique_ptr<Entity> entity, Entity* parent, Scene* scene,
                          size_t index) {
    assert(entity);
    BusyScope busy(*this);
    Entity* raw = entity.get();
    auto& list = parent ? parent->children_ : scene->roots_;
    // An index past the end means append: with three siblings, 10 becomes 3.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<ptrdiff_t>(index), std::move(entity));
    raw->parent_ = parent;
    raw->transform_->Touch();  // a new chain of parents: world placement may differ
    raw->SetSceneRecursive(parent ? parent->scene_ : scene);
    // Callbacks can run only from here on, when owner, parent and scene are set, so they see the
    // object in its new place.
    bool should = raw->ShouldBeActive();
    if (should && !raw->activeInHierarchy_) {
        Activate(raw);
    } else if (!should && raw->activeInHierarchy_) {
        Deactivate(raw);
    }
}

void Engine::Register(Component* c) {
    // A component enters every phase list, since it is not yet known which steps its type
    // overrides; the wants flags thin the lists out later.
    if (c->registered_ || dynamic_cast<Transform*>(c)) return;
    c->registered_ = true;
    InsertByOrder(all_, c);
    InsertByOrder(update_, c);
    InsertByOrder(late_, c);
    InsertByOrder(fixed_, c);
}

void Engine::CreateAndEnable(Component* c) {
    BusyScope busy(*this);
    Ref<Component> guard(c);
    if (!c->created_) {
        c->created_ = true;
        Register(c);
        Call(c, "OnCreate", [c] { c->OnCreate(); });
    }
    if (!guard || !c->entity_->activeInHierarchy_) return;
    if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->enabledAtFixedStep_ = time_.fixedStepCount;
        if (!c->started_ && !c->queuedForStart_) {
            c->queuedForStart_ = true;
            startQueue_.push_back(c);
        }
        Call(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void Engine::Activate(Entity* root) {
    BusyScope busy(*this);
    SubtreeList list;
    std::vector<Entity*>& subtree = *list;
    // All flags are raised before the first callback, so callbacks see the whole collected subtree
    // as active. An object that is already active ends the walk on its branch.
    CollectSubtree(root, subtree, [](Entity* e) {
        return !e->activeInHierarchy_ && e->ShouldBeActive() ? (e->activeInHierarchy_ = true)
                                                             : false;
    });
    for (Entity* e : subtree) {
        for (size_t i = 0; i < e->components_.size(); ++i) {
            // Repeated for each component, since the callback before it may have destroyed or
            // deactivated the object.
            if (e->IsDead() || !e->activeInHierarchy_) break;
            Component* c = e->components_[i].get();
            if (!c || c->IsDead()) continue;
            CreateAndEnable(c);
        }
    }
}

void Engine::Deactivate(Entity* root) {
    BusyScope busy(*this);
    SubtreeList list;
    std::vector<Entity*>& subtree = *list;
    CollectSubtree(root, subtree, [](Entity* e) {
        // The comma expression clears the flag and yields true; an object already inactive yields
        // false, and its children are not visited.
        return e->activeInHierarchy_ ? (e->activeInHierarchy_ = false, true) : false;
    });
    for (Entity* e : subtree) {
        if (e->IsDead() || e->activeInHierarchy_) continue;  // reactivated meanwhile
        for (size_t i = 0; i < e->components_.size(); ++i) {
            Component* c = e->components_[i].get();
            if (!c || c->IsDead()) continue;
            routines_->StopAllOf(c);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                Call(c, "OnDisable", [c] { c->OnDisable(); });
            }
            if (e->IsDead() || e->activeInHierarchy_) break;
        }
    }
}

void Engine::EnableComponent(Component* c) {
    if (!c->entity_->activeInHierarchy_ || c->IsDead()) return;
    CreateAndEnable(c);
}

// Routines of the component are left alone here, unlike in Deactivate, which stops them for
// enabled and disabled components alike.
void Engine::DisableComponent(Component* c) {
    if (!c->enableCalled_) return;
    BusyScope busy(*this);
    c->enableCalled_ = false;
    Call(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::Destroy(Object* object) {
    if (!object || object->IsDead()) return;
    // Outside a frame the object is destroyed before this returns. Inside one it stays alive until
    // ProcessDestroyQueue, and repeated requests collapse into the first.
    if (!inFrame_) {
        DestroyNow(object);
        return;
    }
    if (object->destroyRequested_) return;
    object->destroyRequested_ = true;
    destroyQueue_.push_back(Ref<Object>(object));
}

void Engine::DestroyImmediate(Object* object) {
    if (!object || object->IsDead()) return;
    DestroyNow(object);
}

void Engine::ProcessDestroyQueue() {
    // Destroy callbacks may destroy more: keep going until the queue stays empty. The
    // queue and the batch trade places and keep their room (no allocation a frame).
    while (!destroyQueue_.empty()) {
        destroyBatch_.swap(destroyQueue_);
        for (auto& ref : destroyBatch_) {
            // The handle is empty if the object died after it was queued, for example along with
            // its parent.
            if (Object* o = ref.Get()) DestroyNow(o);
        }
        destroyBatch_.clear();
    }
}

void Engine::DestroyNow(Object* object) {
    if (auto* e = dynamic_cast<Entity*>(object)) {
        DestroyEntityNow(e);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    } else if (auto* a = dynamic_cast<Asset*>(object)) {
        assets_->DestroyAsset(a);
    } else {
        Log::Error("Destroy: objects of type " + object->GetType().Name() + " cannot be destroyed");
    }
}

void Engine::DestroyEntityNow(Entity* root) {
    if (root->IsDead()) return;
    if (!root->scene_) {
        Log::Error("Destroy: '" + root->GetName() +
                   "' belongs to a template asset; unload the asset instead");
        return;
    }
    BusyScope busy(*this);
    root->destroyRequested_ = true;
    if (root->activeInHierarchy_) Deactivate(root);
    if (root->IsDead()) return;
    SubtreeList list;
    std::vector<Entity*>& subtree = *list;
    // First pass: each OnDestroy runs before this call kills anything, so callbacks can still
    // reach the other objects of the subtree.
    CollectSubtree(root, subtree, [](Entity*) { return true; });
    for (Entity* e : subtree) {
        e->destroyRequested_ = true;
        for (size_t i = 0; i < e->components_.size(); ++i) {
            Component* c = e->components_[i].get();
            if (!c || c->IsDead()) continue;
            routines_->StopAllOf(c);
            if (c->created_ && !dynamic_cast<Transform*>(c)) {
                c->created_ = false;  // OnDestroy runs once
                Call(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    }
    if (root->IsDead()) return;
    // Handles read none from here on; the memory goes at the next safe point.
    subtree.clear();
    // Collected afresh because the OnDestroy callbacks may have added or removed objects. This
    // pass runs no lifecycle callbacks.
    CollectSubtree(root, subtree, [](Entity*) { return true; });
    for (Entity* e : subtree) {
        for (auto& c : e->components_) {
            if (c && !c->IsDead()) {
                routines_->StopAllOf(c.get());
                c->enableCalled_ = false;
                c->Kill();
            }
        }
        e->activeInHierarchy_ = false;
        e->Kill();
    }
    // Only the root leaves its owner; its children stay owned by it and are freed with it.
    std::unique_ptr<Entity> owned = root->DetachFromOwner();
    if (owned) Bury(std::move(owned));
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->IsDead()) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroy: a transform cannot be removed; destroy its scene object instead", c);
        return;
    }
    Entity* e = c->entity_;
    BusyScope busy(*this);
    c->destroyRequested_ = true;
    routines_->StopAllOf(c);
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Call(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->IsDead()) return;
    if (c->created_) {
        c->created_ = false;
        Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    if (c->IsDead()) return;
    // OnDestroy ran while the component was alive and its object possibly active, so it may have
    // started a routine.
    routines_->StopAllOf(c);
    c->Kill();
    for (auto& slot : e->components_) {
        if (slot.get() == c) {
            // The emptied slot stays in place, so loops over components_ further up the call stack
            // keep their indices; FlushGraveyard closes the gap later.
            Bury(std::move(slot));
            entitiesWithHoles_.push_back(e);
            break;
        }
    }
}

void Engine::Bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
    listsDirty_ = true;
}

void Engine::CallbackLeft() {
    // Inside a frame nothing is freed here; Step flushes when the frame is over.
    if (--callbackDepth_ == 0 && !inFrame_) FlushGraveyard();
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto dead = [](Component* c) { return c->IsDead(); };
    std::erase_if(all_, dead);
    // A type that overrides only LateUpdate leaves update_ and fixed_ after one call of each base
    // step and stays in late_. all_ disregards these flags because focus and pause events go
    // through it.
    std::erase_if(update_, [](Component* c) { return c->IsDead() || !c->wantsUpdate_; });
    std::erase_if(late_, [](Component* c) { return c->IsDead() || !c->wantsLateUpdate_; });
    std::erase_if(fixed_, [](Component* c) { return c->IsDead() || !c->wantsFixedUpdate_; });
    std::erase_if(startQueue_, dead);
}

void Engine::FlushGraveyard() {
    if (callbackDepth_ > 0 || inFrame_) return;
    if (graveyard_.empty() && !listsDirty_) return;
    // Destructors may release assets and handles, and so bury more: this loop frees
    // those too (a nested flush would walk the lists under it).
    if (flushingGraveyard_) return;
    flushingGraveyard_ = true;
    do {
        // Must come before the memory is freed, because the test reads IsDead from the component
        // itself.
        CompactLists();
        for (Entity* e : entitiesWithHoles_) {
            // The object itself may be in the graveyard; its memory is still valid here.
            std::erase_if(e->components_, [](const std::unique_ptr<Component>& c) { return !c; });
        }
        entitiesWithHoles_.clear();
        // The two lists trade places and keep their room: frames that destroy objects
        // do not allocate for it. Nothing runs callbacks any more.
        graveyardSpare_.swap(graveyard_);
        // Runs the destructors. What they bury lands in graveyard_, now the other list, and is
        // freed in the next round.
        graveyardSpare_.clear();
    } while (!graveyard_.empty());
    flushingGraveyard_ = false;
}

// ---- free functions ----

void Destroy(Object* object) {
    if (Engine* e = Engine::CurrentOrNull()) e->Destroy(object);
}

void DestroyImmediate(Object* object) {
    if (Engine* e = Engine::CurrentOrNull()) e->DestroyImmediate(object);
}

}  // namespace tw
