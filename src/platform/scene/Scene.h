#pragma once
// A loaded scene: a name and its root scene objects, in order.

#include <memory>
#include <string>
#include <vector>

namespace tw {

class Entity;

class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name_; }
    int GetHandle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    size_t RootCount() const { return roots_.size(); }
    // The root at `index` (below RootCount), or none when it has been destroyed. Walks
    // by index allocate nothing and survive roots added meanwhile.
    Entity* GetRootAt(size_t index) const;
    // The live roots, copied (one allocation).
    std::vector<Entity*> GetRootObjects() const;
    Entity* FindRoot(const std::string& name) const;

private:
    friend class Entity;
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    int handle_;
    bool loaded_ = true;
    bool unloading_ = false;
    std::vector<std::unique_ptr<Entity>> roots_;
};

}  // namespace tw
