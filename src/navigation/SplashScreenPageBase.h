#pragma once
// The splash screen shown over everything at start: it stays TimeToShowSeconds, then
// fades out over TimeToDissolutionSeconds and destroys itself.
//
// This is the part the service registry needs; splash and loading screens fill in
// StartHide() (the display timer and the fade storyboard).

#include "platform/scene/Component.h"
#include "platform/core/Multicast.h"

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
    // Starts the display timer.
    virtual void StartHide() {}
    virtual void StartHide(float timeToShow);
    // Destroys the splash screen's scene object.
    virtual void FinalizeSpalsh();
};

}  // namespace tw
