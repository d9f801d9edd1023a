#pragma once
// The drag hand: presses at InitPosition (trigger "Press"), and once the clip reports
// Taken carries ObjectToMove (when set) to TargetPosition in MovingTimeSeconds, the
// hand AttachPointOffset away from it; then lets go (trigger "Unpress") and, with
// NeedMoveObjectBack, slides the object back in MovingBackTimeSeconds. The clips report
// VisualUnpressed and UnpressFinished; Stop plays "Idle" with both triggers reset.
// Onpressed, Unpressed and Stopped are called at the press, the release and the stop.
#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "ui/TargetedHandHint.h"

namespace tw {

class Storyboard;

class DragHandHint : public TargetedHandHint {
    TW_OBJECT(DragHandHint, TargetedHandHint)
public:
    DragHandHint() { MovingTimeSeconds = 1.0f; }
    // Designer-set.
    Ref<Transform> ObjectToMove;
    float MovingBackTimeSeconds = 0.0f;
    bool NeedMoveObjectBack = true;
    Vector2 AttachPointOffset;
    // Settable from outside.
    Action<> Onpressed;
    Action<> Unpressed;
    Action<> Stopped;

    void Init(Vector2 from, Vector2 to, float movingTime, Transform* objectToMove,
              bool needMoveBack, float movingBackTime, Vector2 attachPointOffset,
              bool isLocalPosition);
    // Zero attach offset.
    void Init(Vector2 from, Vector2 to, float movingTime, Transform* objectToMove,
              bool needMoveBack, float movingBackTime, bool isLocalPosition);
    // No move back.
    void Init(Vector2 from, Vector2 to, float movingTime, Transform* objectToMove,
              bool isLocalPosition);
    void Play() override;
    void Stop() override;
    // Animation events.
    void Taken();
    void VisualUnpressed();
    void UnpressFinished();

    Storyboard* MovingStoryboard() const;

protected:
    virtual void OnPressed();
    virtual void OnUnpressed();
    virtual void OnStopped();

private:
    Storyboard* FreshStoryboard(Vector2 from, Vector2 to, float seconds, bool moveHand);
    Ref<Storyboard> _movingStoryboard;
};

}  // namespace tw
