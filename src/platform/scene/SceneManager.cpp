/*
 * Keeps the list of live scenes and carries out requests to load, unload or switch between them.
 * Asynchronous requests only join a queue, and ProcessLoads and ProcessUnloads later drain it and
 * finish the operation handed to the caller. A scene marked as unloading stays in the list until
 * its objects are destroyed, but lookups by name and the choice of active scene pass over it.
 * Scenes are owned by the list, while the active scene is a raw pointer into it, so removing a
 * scene must also update that pointer.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/AssetPacks.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineInternal.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"

namespace fs = std::filesystem;

namespace tw {

SceneManager::SceneManager(std::string scenesFolder) : folder_(std::move(scenesFolder)) {}

SceneManager::~SceneManager() = default;

std::string SceneManager::PathOf(const std::string& name) const {
    return folder_ + "/" + name + ".json";
}

// The name is pasted into a path, so separators and ".." are refused: with folder "Scenes", "Menu"
// becomes "Scenes/Menu.json".
bool SceneManager::SceneExists(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        return false;
    }
    // With an error code, a failed file query counts as "not there" instead of throwing, and the
    // packs are asked next.
    std::error_code ec;
    return fs::is_regular_file(PathOf(name), ec) || AssetPacks::Shared().Holds(PathOf(name));
}

bool SceneManager::PacksReady(const std::string& name) const {
    AssetPacks& packs = AssetPacks::Shared();
    if (!packs.Active()) return true;
    std::vector<std::string> needed = packs.ScenePacks(name);
    if (const AssetPacks::Pack* own = packs.PackOf(PathOf(name))) needed.push_back(own->name);
    // The loop goes on past a missing pack so that one call requests all of them, not one per
    // call.
    bool ready = true;
    for (const std::string& pack : needed) {
        if (packs.Ready(pack)) continue;
        ready = false;
        // Once while in flight; the page shows its loading screen.
        packs.Request(pack, true, {}, PathOf(name));
    }
    return ready;
}

std::vector<std::string> SceneManager::AvailableScenes() const {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The name is not checked here; a bad one shows up as the operation's error once ProcessLoads
// reaches it.
AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back({name, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Warning("UnloadSceneAsync: no scene named \"" + name + "\" is loaded");
        op->Finish("no scene named \"" + name + "\" is loaded");
        return op;
    }
    // Marked at once, so a second request for the same name finds another scene of that name or
    // fails.
    scene->unloading_ = true;
    pendingUnloads_.push_back({name, op});
    if (!Engine::Current().InFrame()) ProcessUnloads();
    return op;
}

std::string SceneManager::LoadSceneNow(const std::string& name) {
    return LoadInto(name);
}

std::string SceneManager::LoadInto(const std::string& name) {
    if (!SceneExists(name)) {
        std::string error = "Scene \"" + name + "\" is not in the scenes folder (" + folder_ + ")";
        Log::Error(error);
        return error;
    }
    auto result = SceneFileReader::ReadFile(PathOf(name), "Scenes/" + name + ".json",
                                            SceneFileReader::Mode::Scene);
    if (!result.Ok()) {
        Log::Error(result.error);
        return result.error;
    }
    // Made only after the whole file was read, so a failed load leaves no empty scene behind.
    Scene* scene = CreateScene(name);
    Engine& engine = Engine::Current();
    BusyScope busy(engine);
    for (auto& root : result.roots)
        EngineInternal::AttachEntity(engine, std::move(root), nullptr, scene);
    return {};
}

Scene* SceneManager::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
    Scene* s = scenes_.back().get();
    if (!active_) active_ = s;
    return s;
}

// Names may repeat; the earliest created scene that is not unloading wins.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->GetName() == name && !s->unloading_) return s.get();
    }
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    for (const auto& s : scenes_) {
        // Pointers are compared before anything is read through them, so null or an already
        // destroyed scene just gives false.
        if (s.get() == scene && !s->unloading_) {
            active_ = scene;
            return true;
        }
    }
    return false;
}

Scene* SceneManager::ActiveSceneForNewObjects() {
    if (active_ && !active_->unloading_) return active_;
    for (const auto& s : scenes_) {
        if (!s->unloading_) return active_ = s.get();
    }
    return CreateScene("Untitled");
}

void SceneManager::ProcessLoads() {
    // Requests made while these loads run land in the emptied queue and wait for the next call.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (size_t i = 0; i < loads.size(); ++i) {
        // A scene whose packs are on their way waits, and the loads after it too (in order).
        if (!PacksReady(loads[i].name)) {
            // With A, B and C queued and B's packs missing, A loads, then B and C go back ahead of
            // anything queued meanwhile.
            pendingLoads_.insert(pendingLoads_.begin(), std::make_move_iterator(loads.begin() + i),
                                 std::make_move_iterator(loads.end()));
            return;
        }
        std::string error = LoadInto(loads[i].name);
        loads[i].op->Finish(error);
    }
}

void SceneManager::ProcessUnloads() {
    auto unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    Engine& engine = Engine::Current();
    for (auto& unload : unloads) {
        auto it =
            std::find_if(scenes_.begin(), scenes_.end(), [&](const std::unique_ptr<Scene>& s) {
                return s->GetName() == unload.name && s->unloading_;
            });
        // DestroyAll leaves this queue alone, so the scene may already be gone; that finishes
        // without an error.
        if (it == scenes_.end()) {
            unload.op->Finish();
            continue;
        }
        // Destroy callbacks may create scenes and so invalidate the iterator; the scene's own
        // address stays put.
        Scene* scene = it->get();
        {
            BusyScope busy(engine);
            for (Entity* root : scene->GetRootObjects())
                engine.DestroyImmediate(root);
        }
        // Destroy callbacks may have made new roots; they go with the scene.
        auto pos = std::find_if(scenes_.begin(), scenes_.end(),
                                [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
        std::unique_ptr<Scene> owned = std::move(*pos);
        scenes_.erase(pos);
        owned->loaded_ = false;
        for (auto& root : owned->roots_) {
            if (root && !root->IsDead()) engine.DestroyImmediate(root.get());
        }
        if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
        // Anything still held (buried objects keep raw scene pointers) dies first.
        EngineInternal::FlushGraveyard(engine);
        owned.reset();
        unload.op->Finish();
    }
}

void SceneManager::DestroyAll() {
    Engine& engine = Engine::Current();
    while (!scenes_.empty()) {
        std::unique_ptr<Scene> scene = std::move(scenes_.back());
        scenes_.pop_back();
        scene->loaded_ = false;
        // The last root is looked up afresh each turn, so roots added by destroy callbacks are
        // cleared too.
        while (!scene->roots_.empty()) {
            Entity* root = scene->roots_.back().get();
            if (root->IsDead()) {
                scene->roots_.pop_back();
                continue;
            }
            engine.DestroyImmediate(root);
        }
        EngineInternal::FlushGraveyard(engine);
    }
    active_ = nullptr;
}

}  // namespace tw
