#pragma once
// The engine's hooks for the engine's own code (entities and components, the scene
// manager, scene files, instantiation, routines, widgets that call out while walking
// the tree). Game code never needs them: it uses Engine.h.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/scene/Engine.h"

namespace tw {

class EngineInternal {
public:
    // Places a dormant tree under `parent` (or as a root of `scene`) and runs its
    // callbacks as the objects become active.
    static void AttachEntity(Engine& e, std::unique_ptr<Entity> entity, Entity* parent,
                             Scene* scene, size_t index = SIZE_MAX) {
        e.AttachEntity(std::move(entity), parent, scene, index);
    }
    // Callback bookkeeping: while any callback runs outside a frame, destroyed objects
    // keep their memory, so walks over raw pointers stay safe.
    static void CallbackEntered(Engine& e) { ++e.callbackDepth_; }
    static void CallbackLeft(Engine& e) { e.CallbackLeft(); }
    static void FlushGraveyard(Engine& e) { e.FlushGraveyard(); }

    // Lifecycle, for entities and components.
    static void Activate(Engine& e, Entity* entity) { e.Activate(entity); }
    static void Deactivate(Engine& e, Entity* entity) { e.Deactivate(entity); }
    static void EnableComponent(Engine& e, Component* c) { e.EnableComponent(c); }
    static void DisableComponent(Engine& e, Component* c) { e.DisableComponent(c); }
    static void CreateAndEnable(Engine& e, Component* c) { e.CreateAndEnable(c); }
};

// Holds the engine busy for a scope (see CallbackEntered).
class BusyScope {
public:
    explicit BusyScope(Engine& e) : e_(e) { EngineInternal::CallbackEntered(e_); }
    ~BusyScope() { EngineInternal::CallbackLeft(e_); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Engine& e_;
};

}  // namespace tw
