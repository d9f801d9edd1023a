/*
 * Runs one countdown at a time and, on request, sends the tapping hand to a target. Each restart
 * replaces the timer component, and a tick starts the next countdown before it tells the
 * listeners. Quiet mode remembers whether a countdown was running and starts a new one afterwards
 * only in that case.
 */
#include "menu/TapHintController.h"

#include "animation/DispatcherTimer.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "ui/TapHandHint.h"

namespace tw {

TW_REGISTER_TYPE(TapHintController) {
    type.Field("TargetPosition", &TapHintController::TargetPosition)
        .Field("TapHandHint", &TapHintController::TapHandHint);
}

void TapHintController::OnCreate() {
    if (!TapHandHint) TapHandHint = GetEntity()->GetComponentInChildren<tw::TapHandHint>(true);
}

void TapHintController::RestartHintTimer(TimeSpan span) {
    if (tw::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
    // Stopped and disabled before it is destroyed, so the old countdown cannot tick beside the new
    // one.
    if (DispatcherTimer* old = _hintTimer.Get()) {
        old->Stop();
        old->IsEnabled = false;
        Destroy(old);
    }
    auto* timer = GetEntity()->AddComponent<DispatcherTimer>();
    timer->Interval = span;
    timer->Tick.Add(this, [this](DispatcherTimer*) {
        // Restarted before the action, so a listener that stops the timer or sets another span has
        // the last word.
        RestartHintTimer();
        OnTickAction.Invoke();
    });
    _hintTimer = timer;
    timer->Begin();
}

void TapHintController::ShowHint(Entity* target) {
    tw::TapHandHint* hand = TapHandHint.Get();
    if (!hand || !target) return;
    hand->TargetObject = target;
    const Vector3 p = target->GetTransform()->GetPosition();
    TargetPosition = {p.x, p.y};
    // For a target at (500, 300) the hand starts at (600, 200).
    hand->Init(TargetPosition + Vector2{100, -100}, TargetPosition, 0.5f, false);
    hand->Play();
}

DispatcherTimer* TapHintController::HintTimer() const {
    return _hintTimer.Get();
}

void TapHintController::StopHintTimer() {
    if (DispatcherTimer* timer = _hintTimer.Get()) {
        timer->Stop();
        timer->IsEnabled = false;
    }
}

void TapHintController::SetQuiet(bool quiet) {
    if (quiet) {
        DispatcherTimer* timer = _hintTimer.Get();
        // Must be read before StopHintTimer, which clears IsEnabled.
        _timerBeforeQuiet = timer && timer->IsEnabled;
        StopHintTimer();
        if (tw::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
    } else if (_timerBeforeQuiet) {
        _timerBeforeQuiet = false;
        RestartHintTimer();
    }
}

void TapHintController::OnApplicationPause(bool) {
    RestartHintTimer();
}

}  // namespace tw
