/*
 * Builds scene objects and keeps them in an ownership tree, where the owning list is the parent's
 * child list or, for a root, the scene's root list. Creation, reparenting and component adding
 * change that tree first and then pass control to the engine, which runs the callbacks. Activation
 * follows the same pattern: the object's own flag is stored here, and the engine is called only
 * when the effective state has to change. Objects without a loaded scene stay inactive, so they
 * can be assembled freely before they are attached.
 */
#include "platform/scene/Entity.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineInternal.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(Entity) {}

Entity::Entity() = default;
Entity::~Entity() {
    // Children first, then components, so nothing outlives what it points at.
    children_.clear();
    components_.clear();
}

// The transform is pushed before anything else, which makes it component 0; transform_ is only a
// non-owning shortcut to it. No scene is set, so no callback can run yet.
std::unique_ptr<Entity> Entity::CreateDetached(std::string name, bool rect) {
    auto e = std::make_unique<Entity>();
    e->SetName(std::move(name));
    std::unique_ptr<Transform> t;
    if (rect) {
        t = std::make_unique<RectTransform>();
    } else {
        t = std::make_unique<Transform>();
    }
    t->entity_ = e.get();
    t->created_ = true;  // transforms take no callbacks
    e->transform_ = t.get();
    e->components_.push_back(std::move(t));
    return e;
}

Entity* Entity::Create(std::string name, Entity* parent, bool rect) {
    Engine& engine = Engine::Current();
    auto e = CreateDetached(std::move(name), rect);
    Entity* raw = e.get();
    Scene* scene = parent ? parent->scene_ : engine.Scenes().ActiveSceneForNewObjects();
    EngineInternal::AttachEntity(engine, std::move(e), parent, scene);
    return raw;
}

RectTransform* Entity::GetRectTransform() const {
    return transform_ && transform_->IsRect() ? static_cast<RectTransform*>(transform_) : nullptr;
}

// Out-of-range layers assert in debug builds and are clamped otherwise, so 40 becomes 31.
void Entity::SetLayer(int layer) {
    assert(layer >= 0 && layer <= 31);
    layer_ = std::clamp(layer, 0, 31);
}

// Looking one level up is enough because the parent's activeInHierarchy_ already reflects its own
// ancestors. A parent must therefore be marked active before its children are tested.
bool Entity::ShouldBeActive() const {
    return activeSelf_ && scene_ && scene_->loaded_ && !IsDead() &&
           (!parent_ || parent_->activeInHierarchy_);
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    if (active) {
        // Under an inactive parent only the flag changes, and no callback runs here.
        if (!activeInHierarchy_ && ShouldBeActive()) EngineInternal::Activate(*engine, this);
    } else if (activeInHierarchy_) {
        EngineInternal::Deactivate(*engine, this);
    }
}

// For "A/B" the first pass finds child A and leaves "B", and the second finds B below it and
// stops. Each step takes the first sibling with that name and never backtracks, so a second A
// holding the B is not tried. An empty path gives none.
Entity* Entity::FindChild(std::string_view path) const {
    const Entity* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Entity* next = nullptr;
        for (const auto& c : at->children_) {
            if (c && c->GetName() == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Entity*>(at);
}

// Zero is also the answer for an object without an owning list, so it does not prove that the
// object is a first child.
size_t Entity::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this) return i;
    }
    return 0;
}

void Entity::SetSiblingIndex(size_t index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    size_t from = GetSiblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A
    // D. Larger values mean last place.
    index = std::min(index, list->size() - 1);
    if (from == index) return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<ptrdiff_t>(index), std::move(self));
}

Component* Entity::AddComponent(const TypeInfo& type) {
    // Transforms are refused because every object receives its single one at creation.
    if (!type.IsA(Component::StaticType()) || type.IsA(Transform::StaticType())) {
        Log::Error("AddComponent: " + type.Name() + " is not a component that can be added", this);
        return nullptr;
    }
    std::unique_ptr<Object> o = type.Create();
    if (!o) {
        Log::Error("AddComponent: " + type.Name() + " is abstract", this);
        return nullptr;
    }
    return AddComponent(std::unique_ptr<Component>(static_cast<Component*>(o.release())));
}

Component* Entity::AddComponent(std::unique_ptr<Component> component) {
    assert(component && !component->entity_);
    assert(!IsDead() && "adding a component to a destroyed scene object");
    Component* raw = component.get();
    raw->entity_ = this;
    components_.push_back(std::move(component));
    // The component is already linked and listed here, so its callbacks can find it through the
    // object. On an inactive object nothing runs yet.
    if (activeInHierarchy_) EngineInternal::CreateAndEnable(Engine::Current(), raw);
    return raw;
}

Component* Entity::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // Slots can be empty, and derived types match as well; the earliest added match wins.
        if (c && !c->IsDead() && c->GetType().IsA(type)) return c.get();
    }
    return nullptr;
}

void Entity::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) {
        if (c) c->SetSceneRecursive(scene);
    }
}

std::unique_ptr<Entity> Entity::DetachFromOwner() {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->get() == this) {
            // Ownership is moved out before the erase, which would otherwise destroy the object.
            // scene_ and the active state are left as they were.
            std::unique_ptr<Entity> self = std::move(*it);
            list->erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Entity::Reparent(Entity* parent, Scene* scene, size_t index) {
    // Two roots share the parent none, so the scene decides whether this is a move or just a
    // reorder.
    if (parent == parent_ && (parent || scene == scene_)) {
        if (index != SIZE_MAX) SetSiblingIndex(index);
        return;
    }
    // This must precede detaching: a cycle would leave the subtree owning itself, cut off from
    // every scene. Starting at the parent itself also catches an object being made its own parent.
    for (Entity* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: a scene object cannot become a child of its own descendant",
                       this);
            return;
        }
    }
    std::unique_ptr<Entity> self = DetachFromOwner();
    if (!self) {
        Log::Error("SetParent: the scene object is not in a scene (it belongs to a template)",
                   this);
        return;
    }
    EngineInternal::AttachEntity(Engine::Current(), std::move(self), parent,
                                 parent ? parent->scene_ : scene, index);
}

}  // namespace tw
