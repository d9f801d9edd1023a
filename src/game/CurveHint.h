#pragma once
// Dots that flow along a stroke from its start to its end and wrap round, showing the
// child which way to trace. The letter task starts them while the pen rests at the
// stroke's start and stops them as soon as the pen moves.
//
// ShowHint clones HintPointViewTemplate (which must carry a PossiblePointOnCurve)
// CountHintPoints times as children of this object; dot i of n keeps Offset i / n.
// After every frame's updates (LateUpdate, so only while this component is enabled)
// and while IsLunched, T grows by frame time x MoveSpeed and every dot sits at
// (its offset + T mod 1) wrapped into [0, 1]: a dot reaching exactly 1 shows on the
// end anchor for that frame, then starts over.
//
// MoveSpeed = 2.3 / dots, clamped to [0.05, 0.15] parameter units per second: with
// about 2.3 dots per world unit the dots move about one world unit per second, and a
// lap takes 6.7 s to 20 s.
//
// StartArrow (our addition, may be unset): shown while the hint runs, StartArrowDistance
// world units along the stroke from its start (beside the start marker), turned the way
// the stroke goes there; its picture points along +x.
//
// Cost: one curve lookup and one transform write per dot per frame.
//
// A quiet page (QuietPage.h) holds the dots where they are until the next touch.

#include <vector>

#include "platform/scene/Component.h"
#include "ui/QuietPage.h"

namespace tw {

class BezierCurve;
class PossiblePointOnCurve;

class CurveHint : public Component, public IQuietable {
    TW_OBJECT(CurveHint, Component)
public:
    static constexpr float MinMoveSpeed = 0.05f;
    static constexpr float MaxMoveSpeed = 0.15f;
    // Dots per world unit of stroke length the letter task asks for.
    static constexpr float DotsPerUnit = 2.3f;

    // Designer-set.
    Ref<Entity> HintPointViewTemplate;  // carries a PossiblePointOnCurve
    float Speed = 0;                    // kept for the designer data; not used
    Ref<Entity> StartArrow;
    float StartArrowDistance = 0.95f;  // world units

    // Run-time.
    int CountHintPoints = 0;  // set by the letter task per stroke
    bool IsLunched = false;   // running: dots exist and flow
    // The letter task's permission to start the hint; a plain flag, apart from the
    // component's own enabled switch (which gates the flow).
    bool Enabled = false;
    std::vector<Ref<PossiblePointOnCurve>> HintPoints;
    float MoveSpeed = MinMoveSpeed;  // parameter units per second
    float T = 0;                     // the flow's running parameter

    // T = 0 and running, then CountHintPoints dots on `bezierCurve` at i / n. With no
    // dots asked for, no curve or no usable template the hint still counts as running,
    // with no dots (the last two log an error naming this object).
    void ShowHint(BezierCurve* bezierCurve);
    // Destroys the dots (at the end of the frame) and stops.
    void StopHint();

    void SetQuiet(bool quiet) override { _quiet = quiet; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void ShowArrow(BezierCurve* curve);

    bool _quiet = false;
};

}  // namespace tw
