/*
 * Runs a drag hand along a curve by overriding the hand's own straight move. Show prepares the
 * hand and its timing, and the hand's Onpressed callback starts the clock that LateUpdate turns
 * into a position on the stroke. Update watches for the end and, like OnDisable, finishes through
 * Stop, which keeps the hand for the next Show.
 */
#include "game/StrokeDemonstration.h"

#include <algorithm>

#include "game/BezierCurve.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Engine.h"
#include "ui/DragHandHint.h"

namespace tw {

TW_REGISTER_TYPE(StrokeDemonstration) {
    type.Field("HandTemplate", &StrokeDemonstration::HandTemplate);
    type.Field("Speed", &StrokeDemonstration::Speed);
    type.Field("MinSeconds", &StrokeDemonstration::MinSeconds);
    type.Field("MaxSeconds", &StrokeDemonstration::MaxSeconds);
}

namespace {

// Past the traced time, how long the hand may take to appear and to let go before it
// is put away regardless.
constexpr float kGraceSeconds = 3.0f;

// Gives (0, 0) when there is no main camera or no stroke; the depth is dropped.
Vector2 OnScreen(BezierCurve* stroke, float t) {
    const Camera* camera = Camera::Main();
    if (!camera || !stroke) return {};
    const Vector3 s = camera->WorldToScreenPoint(stroke->GetPointAt(t));
    return {s.x, s.y};
}

}  // namespace

DragHandHint* StrokeDemonstration::Hand() const {
    return _hand.Get();
}

bool StrokeDemonstration::MakeHand() {
    if (_hand) return true;
    if (!HandTemplate) {
        Log::Error("StrokeDemonstration: set HandTemplate to the drag hand's template", this);
        return false;
    }
    Entity* copy = Instantiate(HandTemplate.Get(), GetEntity());
    DragHandHint* hand = copy ? copy->GetComponentInChildren<DragHandHint>(true) : nullptr;
    if (!hand) {
        Log::Error("StrokeDemonstration: the hand template holds no DragHandHint", this);
        // A failed try leaves no copy behind, since the next Show tries again.
        if (copy) Destroy(copy);
        return false;
    }
    copy->GetTransform()->SetLocalScale({1, 1, 1});
    _hand = hand;
    // The callback holds a Ref instead of a bare this, so a press after this component is gone
    // does nothing.
    Ref<StrokeDemonstration> self = this;
    hand->Onpressed = [self] {
        if (!self) return;
        self->_moving = true;
        self->_elapsed = 0;
    };
    return true;
}

void StrokeDemonstration::Show(BezierCurve* stroke) {
    if (!stroke || !MakeHand()) return;
    if (_showing) Stop();
    _stroke = stroke;
    // With the default settings a length of 4 takes 2.5 s, while a length of 1 (0.625 s) is raised
    // to 1.5 s. MinSeconds must not exceed MaxSeconds, and the result must stay above zero because
    // LateUpdate divides by it.
    _seconds = std::clamp(stroke->length() / std::max(Speed, 0.01f), MinSeconds, MaxSeconds);
    _hand->Init(OnScreen(stroke, 0), OnScreen(stroke, 1), _seconds, nullptr, false);
    _showing = true;
    _moving = false;
    _age = 0;
    ++_shown;
    _hand->Play();
}

void StrokeDemonstration::Stop() {
    if (!_showing) return;
    _showing = false;
    _moving = false;
    if (_hand) _hand->Stop();
}

void StrokeDemonstration::OnDisable() {
    Stop();
}

void StrokeDemonstration::Update() {
    if (!_showing) return;
    // The child wants to try: the hand gives way at once.
    if (Input::TouchCount() > 0 || Input::GetMouseButton(0)) {
        Stop();
        return;
    }
    _age += Time::DeltaTime();
    // The first 0.1 s do not count, so a hand not yet reporting its animation is not taken for
    // finished.
    const bool done = _age > 0.1f && _hand && !_hand->IsAnimating();
    if (done || !_hand || !_stroke || _age > _seconds + kGraceSeconds) Stop();
}

void StrokeDemonstration::LateUpdate() {
    if (!_showing || !_moving || !_hand || !_hand->MovingStoryboard()) return;
    _elapsed += Time::DeltaTime();
    // Capped at 1, so the hand waits on the stroke's end if its storyboard outlasts _seconds.
    const Vector2 p = OnScreen(_stroke.Get(), std::min(1.0f, _elapsed / _seconds));
    if (Transform* container = _hand->Container()) {
        const Vector3 was = container->GetPosition();
        container->SetPosition({p.x + _hand->AttachPointOffset.x,
                                p.y + _hand->AttachPointOffset.y, was.z});
    }
}

}  // namespace tw
