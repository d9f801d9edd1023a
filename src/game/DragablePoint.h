#pragma once
// The child's pen on the current stroke: a point on the curve whose parameter only the
// finger can push forward, by picking one of a window of candidate points just ahead of
// it, and only when the finger is within Epsilon (in x and in y, world units) of the
// nearest candidate. Released, it slides back at BackSpeed (in easy mode, past the middle,
// on to the end); released at 97 % or more, the stroke is finished (NearlyEndAction).
// Every change of T is reported through PositionChangeAction.
//
// Cost: each change of T moves CountPossiblePositions + 1 candidates (one curve lookup
// each); each pointer sample ranks all candidates.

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

    // Designer-set.
    Ref<Entity> PossiblePointOnCurveTemplate;  // carries a PossiblePointOnCurve
    float Epsilon = 0.5f;
    Ref<Transform> View;
    float PossiblePositionsStep = 0.001f;
    float BackSpeed = 0.5f;  // parameter units per second
    bool EasyMode = false;
    Ref<PointerManipulationReporterBase> PointerManipulationReporter;
    int CountPossiblePositions = 30;

    // Run-time.
    std::vector<Ref<PossiblePointOnCurve>> PossiblePositionList;
    bool IsListenPointers = false;
    float PrevT = 0;
    Action<> NearlyEndAction;
    // (prevT, T, where the point is now, where it was).
    Action<float, float, Vector3, Vector3> PositionChangeAction;

    // Prepares the point for a new stroke: new candidates, T back to 0.
    void Init(BezierCurve* curve);

    using PointOnCurve::UpdatePosition;
    void UpdatePosition(float t) override;

    bool IsPointerDown() const { return _isPointerDown; }

protected:
    void Start() override;
    void Update() override;

private:
    void OnPointers(Object* sender, const PointerList& pointers);

    bool _isPointerDown = false;
};

}  // namespace tw
