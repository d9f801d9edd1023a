/*
 * Copies a scene object with its whole subtree and places the copy in a scene. The copy is made in
 * two passes: the first builds the objects and components and records which copy belongs to which
 * original, the second copies field values and uses that record to redirect references. The
 * finished tree is attached while switched off, positioned, and only then given its original
 * active flag, so callbacks see the final placement. The template and component variants both lead
 * to the same entity path.
 */
#include "platform/scene/Instantiate.h"

#include "platform/core/FieldContext.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineInternal.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace tw {

namespace {

// Objects missing from the map are returned unchanged, so references leaving the copied tree, such
// as those to shared assets, still point at the same target. It holds the map by reference, so the
// map must outlive it.
class MapRemap final : public RemapContext {
public:
    explicit MapRemap(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
    Object* Map(Object* original) const override {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }

private:
    const std::unordered_map<const Object*, Object*>& map_;
};

}  // namespace

class Instantiator {
public:
    static std::unique_ptr<Entity> CloneShape(
        const Entity* original, std::unordered_map<const Object*, Object*>& map,
        std::vector<std::pair<const Component*, Component*>>& pairs);
    // Writes the flag alone, unlike Entity::SetActive, which may also start or stop the object.
    static void SetActiveSelf(Entity* e, bool active) { e->activeSelf_ = active; }
};

// Pass 1: the same shape, with default-constructed components.
std::unique_ptr<Entity> Instantiator::CloneShape(
    const Entity* original, std::unordered_map<const Object*, Object*>& map,
    std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy =
        Entity::CreateDetached(original->GetName(), original->GetRectTransform() != nullptr);
    copy->SetLayer(original->GetLayer());
    copy->activeSelf_ = original->ActiveSelf();
    map[original] = copy.get();
    map[original->GetTransform()] = copy->GetTransform();
    // The copy already has its transform, so it is only paired here for the field pass and skipped
    // in the component loop below.
    pairs.emplace_back(original->GetTransform(), copy->GetTransform());
    for (size_t i = 0; i < original->ComponentCount(); ++i) {
        const Component* c = original->GetComponentAt(i);
        if (!c || c->IsDead() || c == original->GetTransform()) continue;
        std::unique_ptr<Object> made = c->GetType().Create();
        if (!made) {
            Log::Error("Instantiate: " + c->GetType().Name() + " cannot be created and is left out",
                       c);
            continue;
        }
        auto* mc = static_cast<Component*>(made.release());
        // Linking by hand instead of through AddComponent keeps the engine out of it while the
        // fields still hold defaults.
        mc->entity_ = copy.get();
        mc->enabled_ = c->IsEnabled();
        copy->components_.emplace_back(mc);
        map[c] = mc;
        pairs.emplace_back(c, mc);
    }
    for (size_t i = 0; i < original->ChildCount(); ++i) {
        const Entity* child = original->GetChild(i);
        if (!child || child->IsDead()) continue;
        auto childCopy = CloneShape(child, map, pairs);
        // Only the parent link is set; the scene stays unset until the whole tree is attached.
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

// Fields wait for the second pass because a component on the root may refer to one on a child,
// whose copy would not exist yet in a single pass. With outMap the caller receives the pairs of
// originals and copies, and entries already in it also take part in the redirection.
std::unique_ptr<Entity> CloneDetached(const Entity* original,
                                      std::unordered_map<const Object*, Object*>* outMap) {
    std::unordered_map<const Object*, Object*> local;
    auto& map = outMap ? *outMap : local;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = Instantiator::CloneShape(original, map, pairs);
    // Pass 2: designer-set fields, with references into the tree redirected.
    MapRemap remap(map);
    for (auto& [from, to] : pairs) {
        for (const FieldInfo* f : from->GetType().AllFields()) {
            void* src = f->Address(static_cast<Object*>(const_cast<Component*>(from)));
            void* dst = f->Address(static_cast<Object*>(to));
            f->Codec().copy(src, dst, remap);
        }
    }
    return copy;
}

Entity* Instantiate(const Entity* original, Entity* parent, bool worldPositionStays) {
    if (!original || original->IsDead()) {
        Log::Error("Instantiate: the original is none or destroyed");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    // A callback may destroy the copy while this function still uses its raw pointer; the scope
    // keeps that memory alive until it ends.
    BusyScope busy(engine);
    Vector3 worldPos = original->GetTransform()->GetPosition();
    Quaternion worldRot = original->GetTransform()->GetRotation();
    Vector3 worldScale = original->GetTransform()->GetLossyScale();
    auto copy = CloneDetached(original);
    Entity* raw = copy.get();
    // The wanted flag is saved because the copy is attached switched off and gets it back at the
    // end.
    bool active = raw->ActiveSelf();
    Instantiator::SetActiveSelf(raw, false);  // place it before anything of it runs
    Scene* scene = parent ? parent->GetScene() : engine.Scenes().ActiveSceneForNewObjects();
    if (parent && !scene) {
        Log::Error("Instantiate: the parent is not in a scene", parent);
        // The copy is still owned locally at this point, so returning frees it.
        return nullptr;
    }
    EngineInternal::AttachEntity(engine, std::move(copy), parent, scene);
    // Without this step the copy keeps the original's local values, now relative to the new
    // parent.
    if (parent && worldPositionStays) {
        Transform* t = raw->GetTransform();
        t->SetPosition(worldPos);
        t->SetRotation(worldRot);
        Vector3 ps = parent->GetTransform()->GetLossyScale();
        // A world scale of 6 under a parent scale of 2 gives a local 3. An axis where the parent
        // scale is 0 takes the world value unchanged, avoiding a division by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        t->SetLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Callbacks of the copy start here if it was active and its surroundings allow it; for an
    // inactive original this does nothing.
    raw->SetActive(active);
    return raw;
}

Entity* Instantiate(const Template* original, Entity* parent, bool worldPositionStays) {
    if (!original || original->IsDead() || !original->GetRoot()) {
        Log::Error("Instantiate: the template is none or unloaded");
        return nullptr;
    }
    return Instantiate(original->GetRoot(), parent, worldPositionStays);
}

Component* InstantiateComponent(const Component* original, Entity* parent,
                                bool worldPositionStays) {
    if (!original || original->IsDead() || !original->GetEntity()) {
        Log::Error("Instantiate: the original component is none or destroyed");
        return nullptr;
    }
    const Entity* entity = original->GetEntity();
    // Find the component's position so the copy's counterpart can be returned.
    size_t index = 0;
    for (size_t i = 0; i < entity->ComponentCount(); ++i) {
        if (entity->GetComponentAt(i) == original) index = i;
    }
    Entity* copy = Instantiate(entity, parent, worldPositionStays);
    if (!copy) return nullptr;
    // Components that could not be made are left out, so match by type and position.
    size_t seen = 0;
    // Counts components of exactly this type up to the original. In Transform, A, B, A the last A
    // gives 2; if B could not be made, the copy holds Transform, A, A, and the countdown reaches
    // zero at its second A, although the index differs.
    for (size_t i = 0; i < entity->ComponentCount() && i <= index; ++i) {
        if (entity->GetComponentAt(i) &&
            &entity->GetComponentAt(i)->GetType() == &original->GetType())
            ++seen;
    }
    for (size_t i = 0; i < copy->ComponentCount(); ++i) {
        Component* c = copy->GetComponentAt(i);
        if (c && &c->GetType() == &original->GetType() && --seen == 0) return c;
    }
    // Reached when the component's own type could not be created, so the copy has no counterpart.
    return nullptr;
}

}  // namespace tw
