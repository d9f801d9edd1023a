#pragma once
// A component: behaviour attached to one scene object (Entity).
//
// Callbacks, all optional, all on the main thread (see docs/engine.md for the order):
//   OnCreate          once in the component's life, when its object is first active
//   OnEnable          each time it becomes enabled and active
//   Start             once, at the start of the first frame in which it is enabled and
//                     active (the next frame for a component created during a frame)
//   Update            every frame, after Start
//   LateUpdate        every frame, after every Update of the frame
//   FixedUpdate       every fixed step (only after Start)
//   OnDisable         when it stops being enabled and active
//   OnDestroy         when destroyed (only if OnCreate ran)
//   OnApplicationFocus(bool), OnApplicationPause(bool)
// Among components, each phase runs in creation order.

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"

namespace tw {

class Entity;
class Transform;
class RectTransform;
class Engine;

class Component : public Object {
    TW_OBJECT(Component, Object)
public:
    Component();
    ~Component() override;

    Entity* GetEntity() const { return entity_; }
    Transform* GetTransform() const;
    // The component's name is its scene object's name.
    const std::string& GetName() const override;
    void SetName(std::string name) override;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return enableCalled_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines hosted by this component (see Routine.h). Starting needs an active object;
    // otherwise a warning is logged and an empty handle returned.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Creation order among all components of the process.
    uint64_t CreationOrder() const { return order_; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class Entity;
    friend class Engine;
    friend class RoutineScheduler;
    friend class Instantiator;

    Entity* entity_ = nullptr;
    uint64_t order_;
    bool enabled_ = true;
    bool created_ = false;       // OnCreate ran
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool queuedForStart_ = false;
    // The fixed step count when OnEnable last ran: fixed steps after it reach the
    // component, whether or not its Start has run yet.
    uint64_t enabledAtFixedStep_ = 0;
    bool registered_ = false;  // in the engine's phase lists
    // Cleared when the base version of a step runs: the type does not override it.
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    int routineCount_ = 0;
};

}  // namespace tw

#include "platform/scene/Entity.h"

namespace tw {

template <class T>
T* Component::GetComponent() const {
    return entity_ ? entity_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return entity_ ? entity_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return entity_ ? entity_->GetComponentInParent<T>() : nullptr;
}

}  // namespace tw
