#pragma once
// The splash screen shown over everything at start: it stays TimeToShowSeconds (a
// DispatcherTimer on the fixed step), then fades out over TimeToDissolutionSeconds and
// destroys its scene object.
//
// Order of the fade: the storyboard is made, StartHideEvent is raised, then the first
// opacity step (AnimationTick, 1 down to 0, one per frame); after the last step,
// FinishHideEvent, then the scene object is destroyed (end of that frame).

#include "platform/core/Multicast.h"
#include "platform/scene/Component.h"

namespace tw {

class SplashScreenPageBase : public Component {
    TW_OBJECT(SplashScreenPageBase, Component)
public:
    // Seconds before the fade begins; designer-set.
    float TimeToShowSeconds = 3.5f;
    // Seconds the fade lasts; designer-set.
    float TimeToDissolutionSeconds = 0.3f;
    // Raised on every step of the fade with the current opacity (1 down to 0).
    Event<float> AnimationTick;
    // Raised when the fade begins, and when it has ended.
    Action<> StartHideEvent;
    Action<> FinishHideEvent;

    virtual void OnStartHideEvent() { StartHideEvent.Invoke(); }
    virtual void OnFinishHideEvent() { FinishHideEvent.Invoke(); }
    // Starts the display timer; the fade follows when it is over.
    virtual void StartHide();
    virtual void StartHide(float timeToShow);
    // Destroys the splash screen's scene object.
    virtual void FinalizeSpalsh();

protected:
    // Adds a one-shot timer of TimeToShowSeconds; when it ticks it is destroyed and
    // `onTimeOver` runs.
    void StartDisplayTimer(Action<> onTimeOver);
    // The fade: storyboard, StartHideEvent, then the steps; FinishHideEvent and
    // FinalizeSpalsh at its end.
    void RunFade();
};

}  // namespace tw
