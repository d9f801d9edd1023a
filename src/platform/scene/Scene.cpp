/*
 * Looks up the roots of a scene, treating empty slots and dead entities as absent, so fewer may
 * come back than RootCount says.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Entity.h"

namespace tw {

Scene::~Scene() = default;

std::vector<Entity*> Scene::GetRootObjects() const {
    std::vector<Entity*> out;
    for (const auto& r : roots_) {
        if (r && !r->IsDead()) out.push_back(r.get());
    }
    return out;
}

Entity* Scene::GetRootAt(size_t index) const {
    Entity* e = index < roots_.size() ? roots_[index].get() : nullptr;
    return e && !e->IsDead() ? e : nullptr;
}

// Of several live roots with the same name, the first in order wins.
Entity* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : roots_) {
        if (r && !r->IsDead() && r->GetName() == name) return r.get();
    }
    return nullptr;
}

}  // namespace tw
