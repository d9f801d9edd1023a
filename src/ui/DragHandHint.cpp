/*
 * Plays a drag gesture whose timing comes from the animator's clips. Play puts the hand and the
 * object at the start and triggers the press; the clip's Taken event starts the move, and the end
 * of the move triggers the release and, if wanted, the object's return. _movingStoryboard refers
 * to the move in progress, so a new move or Stop can end it.
 */
#include "ui/DragHandHint.h"

#include <memory>

#include "animation/Storyboard.h"
#include "animation/Vector2Animation.h"
#include "platform/clips/AnimationEvents.h"
#include "platform/clips/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(DragHandHint) {
    type.Field("ObjectToMove", &DragHandHint::ObjectToMove)
        .Field("MovingBackTimeSeconds", &DragHandHint::MovingBackTimeSeconds)
        .Field("NeedMoveObjectBack", &DragHandHint::NeedMoveObjectBack)
        .Field("AttachPointOffset", &DragHandHint::AttachPointOffset);
}

namespace {
// The variable exists so that the registrations run during static initialisation. The strings must
// equal the event names in the clips, or the clips cannot reach these methods.
const bool registered = [] {
    AnimationEvents::Register("Taken", &DragHandHint::Taken);
    AnimationEvents::Register("VisualUnpressed", &DragHandHint::VisualUnpressed);
    AnimationEvents::Register("UnpressFinished", &DragHandHint::UnpressFinished);
    return true;
}();
}  // namespace

// Only stores the values; Play applies them. An InitObject that is set still wins over from,
// because Play reads InitPosition from it again.
void DragHandHint::Init(Vector2 from, Vector2 to, float movingTime, Transform* objectToMove,
                        bool needMoveBack, float movingBackTime, Vector2 attachPointOffset,
                        bool isLocalPosition) {
    _isAnimating = false;
    InitPosition = from;
    TargetPosition = to;
    MovingTimeSeconds = movingTime;
    ObjectToMove = objectToMove;
    NeedMoveObjectBack = needMoveBack;
    MovingBackTimeSeconds = movingBackTime;
    AttachPointOffset = attachPointOffset;
    IsLocalPosition = isLocalPosition;
}

void DragHandHint::Init(Vector2 from, Vector2 to, float movingTime, Transform* objectToMove,
                        bool needMoveBack, float movingBackTime, bool isLocalPosition) {
    Init(from, to, movingTime, objectToMove, needMoveBack, movingBackTime, Vector2{},
         isLocalPosition);
}

// Also overwrites the designer's values: the offset becomes zero and NeedMoveObjectBack false.
void DragHandHint::Init(Vector2 from, Vector2 to, float movingTime, Transform* objectToMove,
                        bool isLocalPosition) {
    Init(from, to, movingTime, objectToMove, false, 0.0f, Vector2{}, isLocalPosition);
}

void DragHandHint::Play() {
    _isAnimating = true;
    // The positions are refreshed before anything is placed, since a referenced object may have
    // moved since the last Play.
    UpdateTargetPosition();
    UpdateInitPosition();
    // The object sits on the path itself and the hand beside it: start (100, 50) with offset (10,
    // -20) puts the hand at (110, 30).
    UpdatePosition(Container(), InitPosition + AttachPointOffset);
    UpdatePosition(ObjectToMove.Get(), InitPosition);
    if (tw::Animator* animator = Animator.Get()) animator->SetTrigger("Press");
}

// Stops the move in progress and builds a new one, returned before it begins so that the caller
// can attach a Completed handler first. Without moveHand the hand stays where it is and only the
// object moves.
Storyboard* DragHandHint::FreshStoryboard(Vector2 from, Vector2 to, float seconds, bool moveHand) {
    if (Storyboard* old = _movingStoryboard.Get()) old->Stop();
    auto* board = GetEntity()->AddComponent<Storyboard>();
    auto move = std::make_shared<Vector2Animation>();
    move->From = from;
    move->To = to;
    move->Duration = TimeSpan::FromSeconds(seconds);
    move->Tick.Add(this, [this, moveHand](Vector2 v) {
        if (moveHand) UpdatePosition(Container(), v + AttachPointOffset);
        UpdatePosition(ObjectToMove.Get(), v);
    });
    board->Children.push_back(move);
    _movingStoryboard = board;
    return board;
}

void DragHandHint::Taken() {
    Storyboard* board = FreshStoryboard(InitPosition, TargetPosition, MovingTimeSeconds, true);
    board->Completed.Add(this, [this](Storyboard*) {
        if (tw::Animator* animator = Animator.Get()) animator->SetTrigger("Unpress");
        // Cleared before the return move is made; otherwise FreshStoryboard would call Stop on the
        // board that is just completing.
        _movingStoryboard = nullptr;
        if (NeedMoveObjectBack && ObjectToMove) {
            FreshStoryboard(TargetPosition, InitPosition, MovingBackTimeSeconds, false)->Begin();
        }
    });
    board->Begin();
    // Pressed is reported here, when the object is taken and its move has begun, not at Play.
    OnPressed();
}

Storyboard* DragHandHint::MovingStoryboard() const {
    return _movingStoryboard.Get();
}

void DragHandHint::VisualUnpressed() {
    OnUnpressed();
}

void DragHandHint::UnpressFinished() {
    // Follows the hand's clip only: the object may still be sliding back when this turns false.
    _isAnimating = false;
}

void DragHandHint::Stop() {
    _isAnimating = false;
    if (Storyboard* board = _movingStoryboard.Get()) board->Stop();
    _movingStoryboard = nullptr;
    if (tw::Animator* animator = Animator.Get()) {
        // A trigger set but not yet used by the animator would otherwise start its transition
        // after "Idle" has begun.
        animator->ResetTrigger("Press");
        animator->ResetTrigger("Unpress");
        animator->Play("Idle");
    }
    // Called even when no hint was playing, as OnDisable always goes through Stop.
    OnStopped();
}

void DragHandHint::OnPressed() {
    Onpressed.Invoke();
}

void DragHandHint::OnUnpressed() {
    Unpressed.Invoke();
}

void DragHandHint::OnStopped() {
    Stopped.Invoke();
}

}  // namespace tw
