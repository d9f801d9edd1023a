/*
 * Plays one hand clip in four directions by turning or mirroring the object. Init just stores the
 * gesture and marks it idle; Play places, turns and starts it, and the Finished event or Stop
 * marks it idle again.
 */
#include "ui/SwipeHandHint.h"

#include "platform/clips/AnimationEvents.h"
#include "platform/clips/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_ENUM(SwipeDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
                 {"TopToBottom", 3})
TW_REGISTER_TYPE(SwipeHandHint) {
    type.Field("Direction", &SwipeHandHint::Direction);
}

namespace {
// Runs during static initialisation, so that a clip's event named Finished can reach the method by
// name.
const bool registered = [] {
    AnimationEvents::Register("Finished", &SwipeHandHint::Finished);
    return true;
}();
}  // namespace

void SwipeHandHint::Init(Vector2 from, SwipeDirection direction, bool isLocalPosition) {
    _isAnimating = false;
    InitPosition = from;
    Direction = direction;
    IsLocalPosition = isLocalPosition;
}

void SwipeHandHint::Play() {
    _isAnimating = true;
    // Has to come before UpdatePosition, which takes InitPosition as its argument.
    UpdateInitPosition();
    UpdatePosition(Container(), InitPosition);
    Transform* self = GetTransform();
    self->SetLocalEulerAngles({0, 0, 0});
    self->SetLocalScale({1, 1, 1});
    switch (Direction) {
        case SwipeDirection::LeftToRight:
            break;
        case SwipeDirection::RightToLeft:
            // Mirrored rather than turned by 180 degrees, which would also put the hand upside
            // down.
            self->SetLocalScale({-1, 1, 1});
            break;
        case SwipeDirection::BottomToTop:
            self->SetLocalEulerAngles({0, 0, 90});
            break;
        case SwipeDirection::TopToBottom:
            self->SetLocalEulerAngles({0, 0, -90});
            break;
    }
    if (tw::Animator* animator = Animator.Get()) animator->Play("hand_swipe");
}

void SwipeHandHint::Finished() {
    _isAnimating = false;
}

void SwipeHandHint::Stop() {
    _isAnimating = false;
    if (tw::Animator* animator = Animator.Get()) animator->Play("Idle");
}

}  // namespace tw
