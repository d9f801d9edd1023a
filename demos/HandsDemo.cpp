/*
 * Plays a tap, a drag and a swipe hint over and over, each on its own timer. Start hands the
 * template hints to the factory and creates one hint of each kind; Update then polls them and
 * restarts whichever has finished and rested. The arrays idle_ and plays_ share one index order: 0
 * tap, 1 drag, 2 swipe.
 */
#include "demos/HandsDemo.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "ui/DragHandHint.h"
#include "ui/HandHintFactory.h"
#include "ui/SwipeHandHint.h"
#include "ui/TapHandHint.h"

namespace tw {

TW_REGISTER_TYPE(HandsDemo) {
    type.Field("Factory", &HandsDemo::Factory)
        .Field("HintTemplates", &HandsDemo::HintTemplates)
        .Field("TapTarget", &HandsDemo::TapTarget)
        .Field("DragObject", &HandsDemo::DragObject)
        .Field("DragFrom", &HandsDemo::DragFrom)
        .Field("DragTo", &HandsDemo::DragTo)
        .Field("SwipeAt", &HandsDemo::SwipeAt)
        .Field("PauseSeconds", &HandsDemo::PauseSeconds);
}

namespace {

Vector2 LocalXY(const Transform* t) {
    const Vector3 p = t->GetLocalPosition();
    return {p.x, p.y};
}

}  // namespace

void HandsDemo::Start() {
    if (!Factory) {
        Log::Warning("HandsDemo: no factory set", this);
        return;
    }
    // The templates' hints sit one level inside their containers, out of reach of a
    // scene file's template reference (it names the root).
    for (const Ref<Template>& t : HintTemplates) {
        HandHintBase* hint = t ? t->GetRoot()->GetComponentInChildren<HandHintBase>(true) : nullptr;
        if (hint) {
            Factory->HintsTemplates.push_back(hint);
        } else {
            Log::Warning("HandsDemo: a template without a hand hint", this);
        }
    }
    // The factory's list has to be filled before these calls, as it creates the hints from those
    // templates.
    tap_ = Factory->CreateHint<TapHandHint>();
    drag_ = Factory->CreateHint<DragHandHint>();
    swipe_ = Factory->CreateHint<SwipeHandHint>();
}

void HandsDemo::Update() {
    const float dt = Time::DeltaTime();
    const HandHintBase* hints[3] = {tap_.Get(), drag_.Get(), swipe_.Get()};
    for (int i = 0; i < 3; ++i) {
        // Skipping empty hints here is what lets the Play methods use their hint unchecked.
        if (!hints[i] || hints[i]->IsAnimating()) continue;
        // Only time at rest adds up. With a pause of 0.8 and frames of 0.3 s, the third resting
        // frame reaches 0.9 and plays.
        idle_[i] += dt;
        // The first gestures start at once, the later ones after a pause.
        if (plays_[i] > 0 && idle_[i] < PauseSeconds) continue;
        idle_[i] = 0;
        // Counted before playing, because PlaySwipe derives its direction from the count.
        ++plays_[i];
        if (i == 0) PlayTap();
        if (i == 1) PlayDrag();
        if (i == 2) PlaySwipe();
    }
}

void HandsDemo::PlayTap() {
    if (!TapTarget) return;
    const Vector2 at = LocalXY(TapTarget.Get());
    // The hand starts 160 units off the target on both axes and ends on it.
    tap_->Init(at + Vector2{160, -160}, at, 0.5f, true);
    tap_->Play();
}

void HandsDemo::PlayDrag() {
    drag_->Init(DragFrom, DragTo, 1.2f, DragObject.Get(), true, 0.5f, Vector2{}, true);
    drag_->Play();
}

void HandsDemo::PlaySwipe() {
    // Plays 1, 2, 3, 4 and 5 give the values 0, 1, 2, 3 and 0, so the order of SwipeDirection sets
    // the order shown.
    swipe_->Init(SwipeAt, static_cast<SwipeDirection>((plays_[2] - 1) % 4), true);
    swipe_->Play();
}

}  // namespace tw
