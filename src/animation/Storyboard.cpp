#include "animation/Storyboard.h"

#include <cassert>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Time.h"

namespace tw {

TW_REGISTER_TYPE(Storyboard) {
    type.Field("IsDestroyOnStop", &Storyboard::IsDestroyOnStop);
}

Storyboard::Storyboard() = default;

Storyboard::~Storyboard() = default;

void Storyboard::Begin() {
    IsEnabled = true;
    for (const auto& child : Children) {
        if (child) child->InitAnimation();
    }
    RequestNextFrame();
}

void Storyboard::Stop() {
    IsEnabled = false;
    if (IsDestroyOnStop) Destroy(this);
}

void Storyboard::OnCompleted() {
    Completed.Invoke(this);
}

void Storyboard::Update() {
    if (!IsEnabled) return;
    RequestNextFrame();  // running: every frame moves something, or a delay counts down
    const float timeDelta = Time::DeltaTime();
    bool noneRunning = true;
    const size_t count = Children.size();
    // Whether a handler destroyed this storyboard is asked only when something was
    // destroyed: reading the handle anchor of each of 10,000 storyboards costs a cache
    // miss each.
    uint64_t destroyed = DestroyedCount();
    for (size_t i = 0; i < count && i < Children.size(); ++i) {
        SimpleAnimationBase* child = Children[i].get();
        if (!child || !child->IsEnabled) continue;
        noneRunning = false;
        child->OnTick(timeDelta);
        // A handler stopped or destroyed this storyboard: the rest of the pass is void.
        if (!IsEnabled) return;
        if (DestroyedCount() != destroyed) {
            if (IsDead()) return;
            destroyed = DestroyedCount();
        }
        assert(Children.size() == count && "a Tick handler changed the storyboard's children");
    }
    if (!noneRunning) return;
    IsEnabled = false;
    OnCompleted();
    Destroy(this);
}

}  // namespace tw
