#pragma once
// A scene object: name, layer, active flag, one transform (plain or rect), an ordered
// list of components and child scene objects, and the scene it belongs to.
//
// Ownership: a scene owns its root objects; an object owns its components and its
// children. Objects outside any scene (inside a template asset, or being built by a
// loader) are dormant: nothing of theirs runs until they join a scene.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace tw {

class Component;
class Transform;
class RectTransform;
class Scene;
class TypeInfo;

class Entity final : public Object {
    TW_OBJECT(Entity, Object)
public:
    // A new root object in the active scene (or a child of `parent`), active, with a plain
    // transform. `rect` gives it a rect transform (UI).
    static Entity* Create(std::string name = "Entity", Entity* parent = nullptr, bool rect = false);
    // An object outside every scene; the caller owns it until it is handed to a scene.
    static std::unique_ptr<Entity> CreateDetached(std::string name = "Entity", bool rect = false);

    Entity();
    ~Entity() override;

    Transform* GetTransform() const { return transform_; }
    RectTransform* GetRectTransform() const;  // none for a plain transform

    int GetLayer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene* GetScene() const { return scene_; }

    // Hierarchy (the transform offers the same with positions kept or not).
    Entity* GetParent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Entity* GetChild(size_t index) const { return children_[index].get(); }
    // A direct child by name, or a path of names separated by '/'.
    Entity* FindChild(std::string_view nameOrPath) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(const TypeInfo& type);  // none for abstract or unknown types
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Hierarchy order: depth first, parent before children, children in sibling order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(const TypeInfo& type) const;
    size_t ComponentCount() const { return components_.size(); }
    Component* GetComponentAt(size_t index) const { return components_[index].get(); }

    // Depth first, parent before children.
    template <class F>
    void ForEachInHierarchy(F&& f);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneFileReader;
    friend class Instantiator;

    // Moves this object (with its subtree) under `parent`, or to the root of `scene`
    // when parent is none. Runs activation changes.
    void Reparent(Entity* parent, Scene* scene, size_t index = SIZE_MAX);
    std::unique_ptr<Entity> DetachFromOwner();
    void SetSceneRecursive(Scene* scene);
    bool ShouldBeActive() const;

    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;
    Entity* parent_ = nullptr;
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Entity>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tw

#include "platform/scene/Component.h"

namespace tw {

template <class T, class... Args>
T* Entity::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::unique_ptr<Component>(std::move(c)));
    return raw;
}

template <class T>
T* Entity::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDead()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->IsDead()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](auto& self, const Entity* e) -> void {
        if (!includeInactive && !e->activeInHierarchy_) return;
        for (T* t : e->GetComponents<T>())
            out.push_back(t);
        for (const auto& child : e->children_)
            self(self, child.get());
    };
    visit(visit, this);
    return out;
}

template <class T>
T* Entity::GetComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_) {
        if (T* t = e->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class F>
void Entity::ForEachInHierarchy(F&& f) {
    f(this);
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->ForEachInHierarchy(f);
}

}  // namespace tw
