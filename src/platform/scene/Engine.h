#pragma once
// The engine: owns the scenes, the asset store, the preferences store and the
// platform services, and runs the frame loop.
//
// One frame (Step):
//   1. platform events (modules), focus and pause callbacks, queued scene loads
//   2. fixed steps while the accumulated time allows: FixedUpdate, fixed-step
//      routines, module fixed-step work (physics)
//   3. Start of components enabled before this phase, then Update
//   4. routines waiting for a frame, seconds, a condition or an operation
//   5. LateUpdate
//   6. rendering (modules)
//   7. routines waiting for the end of the frame
//   8. deferred destruction, scene unloads, then pending asset unloads
// Exactly one engine exists at a time (Engine::Current()); tests make one per test.
// Headless runs are stepped by the caller with a given frame time; Run() is the real
// loop: paced to the target frame rate while something moves, resting otherwise (draw
// on change, FrameDemand.h).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Ref.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Routine.h"

namespace tw {

class AppServices;
class AssetStore;
class Component;
class Entity;
class EngineModule;
class Object;
class Preferences;
class Random;
class RoutineScheduler;
class Scene;
class SceneManager;

struct EngineOptions {
    // Holds Resources/, Scenes/ and StreamingAssets/. Empty: $TRACEWILD_ASSETS, else the
    // source tree's assets folder.
    std::string assetsFolder;
    // The preferences database file; empty keeps preferences in memory.
    std::string preferencesPath;
    bool headless = true;
    uint64_t randomSeed = 0;  // 0: seeded from the clock
    float fixedDeltaTime = 0.02f;
    // Start of the simulated "now" of a headless run; the wall clock when unset.
    std::optional<DateTime> startDate;
    // The screen in pixels: the size of a headless frame, and the size a window opens at.
    int screenWidth = 1280;
    int screenHeight = 800;
};

struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedAccumulator = 0;
    double timeScale = 1;
    int64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineOptions& Options() const { return options_; }
    const std::string& AssetsFolder() const { return options_.assetsFolder; }

    // Frames. `restTime`: how long the loop rested before this frame, with nothing
    // moving (Run); it counts on the clocks and for the fixed steps (at most
    // kMaxRestSeconds of it) but not in the frame time, so what starts in the frame after
    // a rest does not jump.
    void Step(double frameTime = 1.0 / 60.0, double restTime = 0);
    void StepFrames(int count, double frameTime = 1.0 / 60.0);
    // Runs until a quit is requested; returns the exit code. Frames follow at the target
    // frame rate while the next one is asked for (held by the display's vertical sync
    // where it works, else by a deadline pacer); otherwise the loop waits for a platform
    // event or the earliest deadline (FrameDemand.h).
    int Run();
    bool InFrame() const { return inFrame_; }
    TimeState& GetTime() { return time_; }
    const TimeState& GetTime() const { return time_; }
    // Local date and time (simulated when headless).
    DateTime Now() const;

    // Services.
    SceneManager& Scenes() { return *scenes_; }
    AssetStore& Assets() { return *assets_; }
    Preferences& Prefs() { return *prefs_; }
    AppServices& App() { return *app_; }
    Random& Rng() { return *random_; }
    RoutineScheduler& Routines() { return *routines_; }

    // Objects: see Destroy/DestroyImmediate below.
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);

    // Platform events, delivered to components at the next phase 1.
    void PostFocus(bool hasFocus);
    void PostPause(bool paused);
    void RequestQuit();

    void AddModule(EngineModule* module);
    void RemoveModule(EngineModule* module);
    // The first added module of type T, or none.
    template <class T>
    T* FindModule() const {
        for (EngineModule* m : modules_) {
            if (T* t = dynamic_cast<T*>(m)) return t;
        }
        return nullptr;
    }
    // A module every engine makes and owns from its construction on (display and input,
    // for instance); register from a static initialiser. Owned modules outlive the
    // scenes and assets, so their callbacks may still use them while the engine closes.
    using ModuleFactory = std::unique_ptr<EngineModule> (*)(Engine&);
    static void RegisterModuleFactory(ModuleFactory factory);

    // Components known to the frame loop (for tests and tools).
    size_t LiveComponentCount() const;

    // Draw on change (FrameDemand.h has the free functions components call).
    void RequestNextFrame() { wantNextFrame_ = true; }
    void RequestAmbientFrame() { wantAmbientFrame_ = true; }
    // Whether the next frame was asked for at the full rate so far (in this frame).
    bool NextFrameAsked() const { return wantNextFrame_; }
    // A frame by `seconds` of real time after the current frame's time.
    void RequestFrameIn(double seconds);
    // A frame by the `steps`-th fixed step from now (counted in steps, so the frame that
    // wakes always holds that step).
    void RequestFixedSteps(int steps);
    // What the last frame asked for, the engine's own needs included, and whatever was
    // asked since.
    FrameDemand Demand() const {
        return {demand_.nextFrame || wantNextFrame_,
                (demand_.ambient || wantAmbientFrame_) && !(demand_.nextFrame || wantNextFrame_),
                std::min(wakeAt_, FixedWakeAt())};
    }

private:
    friend class EngineInternal;  // the engine's own hooks (EngineInternal.h)

    void AttachEntity(std::unique_ptr<Entity> entity, Entity* parent, Scene* scene,
                      size_t index = SIZE_MAX);
    void CallbackLeft();

    // Lifecycle, called by Entity/Component.
    void Activate(Entity* entity);
    void Deactivate(Entity* entity);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void CreateAndEnable(Component* c);  // on an active object
    void Register(Component* c);
    void DestroyNow(Object* object);
    void DestroyEntityNow(Entity* entity);
    void DestroyComponentNow(Component* c);
    void RunDestroyCallbacks(Entity* entity);
    void Bury(std::unique_ptr<Object> object);
    void FlushGraveyard();
    void CompactLists();
    void RunFixedSteps();
    void RunStarts();
    void DispatchFocusAndPause();
    void GatherDemand();
    double FixedWakeAt() const;
    // Rests until a platform event or `seconds` have passed.
    void Rest(double seconds);
    // By index, without copying the list (no allocation per frame); a module removed
    // during the walk is skipped, one added joins at the end.
    template <class F>
    void ForEachModule(F&& f) {
        for (size_t i = 0; i < modules_.size(); ++i)
            f(modules_[i]);
    }
    void ProcessDestroyQueue();

    EngineOptions options_;
    TimeState time_;
    bool inFrame_ = false;
    int callbackDepth_ = 0;
    bool quit_ = false;
    DateTime startDate_;

    std::unique_ptr<AppServices> app_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineModule*> modules_;
    std::vector<std::unique_ptr<EngineModule>> ownedModules_;

    // Phase lists, in creation order; dead entries are nulled and compacted at frame end.
    std::vector<Component*> all_;
    std::vector<Component*> update_;
    std::vector<Component*> late_;
    std::vector<Component*> fixed_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_;  // the queue being started (RunStarts)
    bool listsDirty_ = false;

    std::vector<Ref<Object>> destroyQueue_, destroyBatch_;
    std::vector<std::unique_ptr<Object>> graveyard_, graveyardSpare_;
    bool flushingGraveyard_ = false;
    std::vector<Entity*> entitiesWithHoles_;              // components_ slots emptied while busy
    std::vector<std::pair<int, bool>> pendingAppEvents_;  // (0 focus / 1 pause, value)

    bool wantNextFrame_ = false;  // asked since the last frame's demand was taken
    bool wantAmbientFrame_ = false;
    double wakeAt_ = FrameDemand::Never;   // kept until it passes
    uint64_t wakeFixedStep_ = UINT64_MAX;  // kept until that fixed step ran
    FrameDemand demand_;
};

// Marks an object for destruction at the end of the frame (at once outside a running
// frame). Destroying a scene object destroys its subtree and components; its
// OnDisable and OnDestroy run then, and from then on every handle reads as none.
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
    Destroy(static_cast<Object*>(ref.Get()));
}
// Destroys at once: callbacks run and handles read none before it returns.
void DestroyImmediate(Object* object);

}  // namespace tw
