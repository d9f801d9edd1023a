/*
 * Keeps a component's own flags and passes wider work on: name and transform to its entity,
 * enabling to the engine, routines to the scheduler. Without an entity it answers with null or an
 * empty name, ignores renaming and starts no routine.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineInternal.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Transform.h"

namespace tw {

namespace {
uint64_t nextComponentOrder = 1;
const std::string kNoName;
}  // namespace

TW_REGISTER_TYPE(Component) {}

Component::Component() : order_(nextComponentOrder++) {}
Component::~Component() = default;

Transform* Component::GetTransform() const {
    return entity_ ? entity_->GetTransform() : nullptr;
}

const std::string& Component::GetName() const {
    return entity_ ? entity_->GetName() : kNoName;
}

void Component::SetName(std::string name) {
    if (entity_) entity_->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (dynamic_cast<Transform*>(this)) return;  // a transform is always on
    // Stored before the engine is told, because CreateAndEnable reads it to decide on OnEnable.
    // Without an engine or entity only the flag changes.
    enabled_ = enabled;
    Engine* e = Engine::CurrentOrNull();
    if (!e || !entity_) return;
    if (enabled) {
        EngineInternal::EnableComponent(*e, this);
    } else {
        EngineInternal::DisableComponent(*e, this);
    }
}

// The base steps do nothing; the first call tells the engine the type does not
// override them, so it stops calling.
void Component::Update() {
    // An override that calls this base version clears the flag as well, and Step then skips its
    // Update from the next frame on.
    wantsUpdate_ = false;
}
void Component::LateUpdate() {
    wantsLateUpdate_ = false;
}
void Component::FixedUpdate() {
    wantsFixedUpdate_ = false;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!entity_ || !entity_->ActiveInHierarchy() || IsDead()) {
        Log::Warning("A routine could not be started because the scene object '" + GetName() +
                         "' is inactive; activate it first.",
                     this);
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto state = handle.State();
    // An empty handle, or one whose routine another component hosts, is ignored.
    if (!state || state->host != this) return;
    Engine::Current().Routines().Stop(state);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAllOf(this);
}

}  // namespace tw
