#pragma once
// A component that runs a list of animations with the engine's frame time and raises
// Completed once none of them is running any more; completion removes the component.
//
// Use: add a Storyboard to a scene object; create each animation (From, To, Duration,
// optionally a negative BeginTime for a delay and an ease), attach its Tick handler,
// append it to Children; attach Completed; call Begin. Stop cancels.
//
// Frame by frame: every running child is ticked in list order with Time::DeltaTime().
// A child whose last tick ends it still counts as running in that frame, so Completed
// comes one frame after the last value (a storyboard without children completes on its
// first frame). Completed handlers get the storyboard; right after they return the
// storyboard is destroyed, whatever IsDestroyOnStop says, so a holder must add a new one
// for the next run. Deactivating the scene object pauses the storyboard.
//
// Handlers must not add or remove children of the storyboard that is ticking them.
// A Stop from inside a Tick handler ends the frame's pass: later children are not
// ticked. Ticking allocates nothing.

#include <memory>
#include <vector>

#include "animation/SimpleAnimationBase.h"
#include "platform/scene/Component.h"
#include "platform/core/Multicast.h"

namespace tw {

class Storyboard : public Component {
    TW_OBJECT(Storyboard, Component)
public:
    Storyboard();
    ~Storyboard() override;

    // Ticked in insertion order. Shared, so a caller may keep an animation beyond the
    // storyboard's life.
    std::vector<std::shared_ptr<SimpleAnimationBase>> Children;
    // Running (between Begin and Stop or completion).
    bool IsEnabled = false;
    // Stop also removes the component from its scene object (designer-set; default true).
    bool IsDestroyOnStop = true;
    // Raised once when no child runs any more; the argument is this storyboard.
    Event<Storyboard*> Completed;

    // Starts, or restarts, every child appended so far from its BeginTime. Calling it
    // again before the first frame (after appending more children) is harmless.
    void Begin();
    // Cancels: raises nothing, leaves the children as they are. With IsDestroyOnStop the
    // component is destroyed (at once outside a frame, so drop raw pointers to it).
    void Stop();

protected:
    // Raises Completed.
    virtual void OnCompleted();
    void Update() override;
};

}  // namespace tw
