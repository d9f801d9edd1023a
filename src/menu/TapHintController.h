#pragma once
// The level map's hint timer and its tapping hand. RestartHintTimer stops the hand and
// counts `span` again (on the fixed step); when it runs out, it restarts itself with 7 s
// and calls OnTickAction. Pausing or resuming the application restarts it with 7 s.
// A quiet page (QuietPage.h) stops the timer and the hand; the next touch restarts the
// timer with 7 s.
#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/core/TimeSpan.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "ui/QuietPage.h"

namespace tw {

class DispatcherTimer;
class Entity;
class TapHandHint;

class TapHintController : public Component, public IQuietable {
    TW_OBJECT(TapHintController, Component)
public:
    static constexpr float HintSeconds = 7.0f;
    TapHintController() = default;
    // The hint's target, world (x, y).
    Vector2 TargetPosition;
    // Designer-set; none: the first tap hand under this object.
    Ref<tw::TapHandHint> TapHandHint;
    Action<> OnTickAction;

    void RestartHintTimer(TimeSpan span = TimeSpan::FromSeconds(HintSeconds));
    // The hand comes from 100 units right of and below `target` to it in 0.5 s.
    void ShowHint(Entity* target);
    void StopHintTimer();
    DispatcherTimer* HintTimer() const;

    void SetQuiet(bool quiet) override;

protected:
    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

private:
    Ref<DispatcherTimer> _hintTimer;
    bool _timerBeforeQuiet = false;
};

}  // namespace tw
