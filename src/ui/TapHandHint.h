#pragma once
// The tap hand: appears at InitPosition ("hand_Appears"), glides to TargetPosition in
// MovingTimeSeconds once the appearing clip reports Appeared, then taps ("hand_Taps")
// until the clip reports Finished. Stop fades it out ("hand_Idle"); a hand not shown since
// the last Stop is left as it is, as the fade-out starts from a visible hand and would
// flash a hidden one.
#include "platform/core/Ref.h"
#include "ui/TargetedHandHint.h"

namespace tw {

class Storyboard;

class TapHandHint : public TargetedHandHint {
    TW_OBJECT(TapHandHint, TargetedHandHint)
public:
    TapHandHint() = default;
    void Init(Vector2 from, Vector2 to, float movingTime, bool isLocalPosition);
    void Play() override;
    void Stop() override;
    // Animation events.
    void Appeared();
    void Finished();

    Storyboard* MoveStoryboard() const;

private:
    Ref<Storyboard> _moveStoryboard;
    bool _shown = false;
};

}  // namespace tw
