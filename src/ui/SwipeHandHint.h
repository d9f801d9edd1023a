#pragma once
// The swipe hand: placed at InitPosition, turned for its Direction (every Play resets the
// turn and mirror first), then "hand_swipe" until the clip reports Finished; Stop
// plays "Idle".
#include "platform/core/TypeInfo.h"
#include "ui/HandHintBase.h"

namespace tw {

enum class SwipeDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
TW_DECLARE_ENUM(SwipeDirection)

class SwipeHandHint : public HandHintBase {
    TW_OBJECT(SwipeHandHint, HandHintBase)
public:
    SwipeHandHint() = default;
    // Designer-set.
    SwipeDirection Direction = SwipeDirection::LeftToRight;

    void Init(Vector2 from, SwipeDirection direction, bool isLocalPosition);
    void Play() override;
    void Stop() override;
    // Animation event.
    void Finished();
};

}  // namespace tw
