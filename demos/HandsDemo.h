#pragma once
// The hand hints demo scene (`tracewild --scene HandsDemo`): the tap, drag and swipe hands
// of the shipped content, made by a HandHintFactory from their templates and played over
// and over: the tap hand taps a button, the drag hand carries a box across and lets it
// slide back, the swipe hand swipes right, left, up and down in turn.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class DragHandHint;
class HandHintFactory;
class SwipeHandHint;
class TapHandHint;
class Template;
class Transform;

class HandsDemo final : public Component {
    TW_OBJECT(HandsDemo, Component)
public:
    // Designer-set. Positions are local to the factory's object, which the stage's
    // objects share their frame with.
    Ref<HandHintFactory> Factory;
    std::vector<Ref<Template>> HintTemplates;  // each holds one hint inside its container
    Ref<Transform> TapTarget;
    Ref<Transform> DragObject;
    Vector2 DragFrom, DragTo;
    Vector2 SwipeAt;
    float PauseSeconds = 0.8f;  // between one gesture's end and the next

    TapHandHint* Tap() const { return tap_.Get(); }
    DragHandHint* Drag() const { return drag_.Get(); }
    SwipeHandHint* Swipe() const { return swipe_.Get(); }
    // Gestures started so far: tap, drag, swipe.
    int Plays(int kind) const { return plays_[kind]; }

protected:
    void Start() override;
    void Update() override;

private:
    void PlayTap();
    void PlayDrag();
    void PlaySwipe();

    Ref<TapHandHint> tap_;
    Ref<DragHandHint> drag_;
    Ref<SwipeHandHint> swipe_;
    float idle_[3] = {};
    int plays_[3] = {};
};

}  // namespace tw
