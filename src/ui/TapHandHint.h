#pragma once
// The tap hand: appears at InitPosition ("hand_Appears"), glides to TargetPosition in
// MovingTimeSeconds once the appearing clip reports Appeared, then taps ("hand_Taps")
// until the clip reports Finished. Stop fades it out ("hand_Idle"); a hand not shown since
// the last Stop is left as it is, as the fade-out starts from a visible hand and would
// flash a hidden one.
#include "platform/core/Ref.h"
#include "ui/HandHintBase.h"

namespace tw {

class Storyboard;

class TapHandHint : public HandHintBase {
    TW_OBJECT(TapHandHint, HandHintBase)
public:
    TapHandHint() = default;
    // Designer-set.
    float MovingTimeSeconds = 0.5f;
    Ref<Entity> TargetObject;
    Vector2 TargetPosition;

    void Init(Vector2 from, Vector2 to, float movingTime, bool isLocalPosition);
    void Play() override;
    void Stop() override;
    // Animation events.
    void Appeared();
    void Finished();

    Storyboard* MoveStoryboard() const;

protected:
    void RefreshReplacedObjects() override;

private:
    void UpdateTargetPosition();
    Ref<Entity> _targetObject;
    Ref<Storyboard> _moveStoryboard;
    bool _shown = false;
};

}  // namespace tw
