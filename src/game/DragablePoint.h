#pragma once
// The child's pen on the current stroke: a point on the curve whose parameter only the
// finger can push forward, by picking one of a window of candidate points just ahead of
// it, and only when the finger is within Epsilon (in x and in y, world units) of the
// nearest candidate. Released, it slides back at BackSpeed (in easy mode, past the middle,
// on to the end); released at 97 % or more, the stroke is finished (NearlyEndAction).
// Every change of T is reported through PositionChangeAction.
//
// Our additions, for a quick finger on a short stroke (each off at 0):
// - WindowLength (world units, default 0): the window spans this much of every stroke,
//   so a short stroke gets a coarser PossiblePositionsStep than a long one (set in Init).
// - CatchUpReach (world units per sample, default 1.5): a held finger whose nearest
//   candidate is the window's last is followed on within the same sample: the pen walks
//   on along the stroke while each step brings it nearer the finger, at most this far,
//   and rests where the stroke passes nearest the finger. It stops at the first point past which the stroke leads
//   away from the finger, so it never skips a corner or a later part of the stroke that
//   the finger is near, and it ends no farther from the finger than the window's pick,
//   so a finger off the track is refused as before.
// - WrongTryAction: a try went wrong (so the child can be answered): a held finger
//   strays more than 1.5 Epsilon from the pen before the finish, or lifts with the pen
//   between MinimumTry and the finish so that it slides back. Once per try.
// - The pen follows the one finger that took it: other fingers (a hand resting on the
//   screen) neither move it nor count as a try, and the pen's finger lifted outside the
//   reporter's panel lets it go as a lift would.
//
// Cost: each change of T moves CountPossiblePositions + 1 candidates (one curve lookup
// each); each pointer sample ranks all candidates; a catch-up adds one curve lookup per
// Epsilon / 4 walked and about 20 more to settle on the nearest point.

#include <vector>

#include "game/PointOnCurve.h"
#include "platform/core/Multicast.h"
#include "ui/Pointer.h"

namespace tw {

class PointerManipulationReporterBase;
class Transform;

class DragablePoint : public PointOnCurve {
    TW_OBJECT(DragablePoint, PointOnCurve)
public:
    static constexpr float PercentsForAutoComplition = 0.5f;
    static constexpr float PercentsForFinish = 0.97f;
    // A lift below this T was a touch, not a try (WrongTryAction).
    static constexpr float MinimumTry = 0.05f;

    // Designer-set.
    Ref<Entity> PossiblePointOnCurveTemplate;  // carries a PossiblePointOnCurve
    float Epsilon = 0.5f;
    Ref<Transform> View;
    float PossiblePositionsStep = 0.001f;
    float BackSpeed = 0.5f;  // parameter units per second
    bool EasyMode = false;
    Ref<PointerManipulationReporterBase> PointerManipulationReporter;
    int CountPossiblePositions = 30;
    float WindowLength = 0;     // world units; 0: PossiblePositionsStep as set
    float CatchUpReach = 1.5f;  // world units per sample; 0: no catch-up

    // Run-time.
    std::vector<Ref<PossiblePointOnCurve>> PossiblePositionList;
    bool IsListenPointers = false;
    float PrevT = 0;
    Action<> NearlyEndAction;
    // (prevT, T, where the point is now, where it was).
    Action<float, float, Vector3, Vector3> PositionChangeAction;
    Action<> WrongTryAction;

    // Prepares the point for a new stroke: new candidates, T back to 0.
    void Init(BezierCurve* curve);

    using PointOnCurve::UpdatePosition;
    void UpdatePosition(float t) override;

    bool IsPointerDown() const { return _isPointerDown; }
    // One pointer sample at a world point, as the reporter's samples are taken (for
    // benchmarks and tools; `up`: the finger lifts with it).
    void TakeSample(Vector3 world, bool up);

protected:
    void Start() override;
    void Update() override;

private:
    void OnPointers(Object* sender, const PointerList& pointers);
    // Where the stroke, walked on from `from`, passes nearest `finger` (see CatchUpReach).
    float CatchUp(float from, Vector3 finger);

    bool WentWrong() const;
    void ReportWrongTry();
    void LetGo();
    static bool TouchOnScreen(int finger);

    bool _isPointerDown = false;
    bool _hasFinger = false;         // the pen was taken by a pointer of the reporter's
    int _finger = 0;                 // that pointer's id
    bool _wrongTryReported = false;  // in this try
};

}  // namespace tw
