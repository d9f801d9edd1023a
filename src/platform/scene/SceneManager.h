#pragma once
// Scenes by name: "Scenes/<name>.json" under the assets folder.
//
// LoadSceneAsync adds a scene next to the loaded ones; the file is read at the start of
// the next frame (after platform events), its root objects become active and their
// OnCreate/OnEnable run, and the operation is done in that frame. UnloadSceneAsync
// destroys the scene's objects at the end of the current frame. A scene file that
// fails to load leaves nothing behind; the operation finishes with the error, which is
// also logged. Where the assets come in packs (AssetPacks.h), a queued load waits for
// the packs of its scene (and the loads queued after it wait behind it); LoadSceneNow
// does not wait.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/AsyncOperation.h"

namespace tw {

class Entity;
class Scene;

class SceneManager {
public:
    explicit SceneManager(std::string scenesFolder);
    ~SceneManager();

    AsyncOperationPtr LoadSceneAsync(const std::string& name);
    AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    // Loads at once (tools and tests); returns the error or "".
    std::string LoadSceneNow(const std::string& name);
    // A new empty loaded scene.
    Scene* CreateScene(const std::string& name);

    // Loaded scenes in load order.
    size_t SceneCount() const { return scenes_.size(); }
    Scene* GetSceneAt(size_t index) const { return scenes_[index].get(); }
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    // The active scene, made on demand (an empty "Untitled" scene) so new objects
    // always have a home.
    Scene* ActiveSceneForNewObjects();

    // Names of the scene files present, sorted.
    std::vector<std::string> AvailableScenes() const;
    bool SceneExists(const std::string& name) const;
    const std::string& ScenesFolder() const { return folder_; }

    // Engine internals: run queued loads (frame start) and unloads (frame end).
    void ProcessLoads();
    void ProcessUnloads();
    void DestroyAll();
    // Loads or unloads queued for a coming frame.
    bool HasPendingWork() const { return !pendingLoads_.empty() || !pendingUnloads_.empty(); }

private:
    // True when the packs the scene needs have arrived (AssetPacks.h); else asks for them.
    bool PacksReady(const std::string& name) const;
    struct PendingLoad {
        std::string name;
        AsyncOperationPtr op;
    };
    std::string LoadInto(const std::string& name);
    std::string PathOf(const std::string& name) const;

    std::string folder_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<PendingLoad> pendingUnloads_;
    int nextHandle_ = 1;
};

}  // namespace tw
