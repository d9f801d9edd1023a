/*
 * Runs a tap gesture as a chain that the clips drive: Play starts the appearing clip, its Appeared
 * event starts the move, and the end of the move starts the tapping clip, whose Finished event
 * clears _isAnimating. Stop breaks the chain at whatever point it has reached. Init stores the
 * gesture without starting it.
 */
#include "ui/TapHandHint.h"

#include <memory>

#include "animation/Storyboard.h"
#include "animation/Vector2Animation.h"
#include "platform/clips/AnimationEvents.h"
#include "platform/clips/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(TapHandHint) {}

namespace {
const bool registered = [] {
    AnimationEvents::Register("Appeared", &TapHandHint::Appeared);
    AnimationEvents::Register("Finished", &TapHandHint::Finished);
    return true;
}();
}  // namespace

void TapHandHint::Init(Vector2 from, Vector2 to, float movingTime, bool isLocalPosition) {
    _isAnimating = false;
    InitPosition = from;
    IsLocalPosition = isLocalPosition;
    TargetPosition = to;
    MovingTimeSeconds = movingTime;
}

void TapHandHint::Play() {
    _isAnimating = true;
    _shown = true;
    UpdateTargetPosition();
    UpdateInitPosition();
    UpdatePosition(Container(), InitPosition);
    if (tw::Animator* animator = Animator.Get()) animator->Play("hand_Appears");
}

void TapHandHint::Appeared() {
    // If Appeared fires again before a move has ended, the old board is stopped so that two moves
    // do not set the position at once.
    if (Storyboard* old = _moveStoryboard.Get()) old->Stop();
    auto* board = GetEntity()->AddComponent<Storyboard>();
    auto move = std::make_shared<Vector2Animation>();
    move->From = InitPosition;
    move->To = TargetPosition;
    move->Duration = TimeSpan::FromSeconds(MovingTimeSeconds);
    move->Tick.Add(this, [this](Vector2 v) { UpdatePosition(Container(), v); });
    board->Children.push_back(move);
    board->Completed.Add(this, [this](Storyboard*) {
        if (tw::Animator* animator = Animator.Get()) animator->Play("hand_Taps");
    });
    _moveStoryboard = board;
    board->Begin();
}

Storyboard* TapHandHint::MoveStoryboard() const {
    return _moveStoryboard.Get();
}

void TapHandHint::Finished() {
    _isAnimating = false;
}

void TapHandHint::Stop() {
    _isAnimating = false;
    if (Storyboard* board = _moveStoryboard.Get()) board->Stop();
    _moveStoryboard = nullptr;
    // _shown stays true after Finished, so stopping a completed gesture still plays the idle clip,
    // but a second Stop does not.
    if (!_shown) return;
    _shown = false;
    if (tw::Animator* animator = Animator.Get()) animator->Play("hand_Idle");
}

}  // namespace tw
