/*
 * Turns pointer samples into the stroke parameter T while the pen is held, and slides T frame by
 * frame while it is not; _isPointerDown decides which of the two is at work. Samples pass from
 * OnPointers to TakeSample, which ranks the candidates and hands the winner's parameter to
 * UpdatePosition. Update's slide goes through UpdatePosition too, so the view, the candidates and
 * the listeners stay in step. Init has to run first, because without candidates a sample cannot
 * take the pen, and the reporter's samples count only while IsListenPointers is set.
 */
#include "game/DragablePoint.h"

#include <algorithm>
#include <cmath>

#include "game/BezierCurve.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "ui/PointerManipulationReporterBase.h"

namespace tw {

TW_REGISTER_TYPE(DragablePoint) {
    type.Field("PossiblePointOnCurveTemplate", &DragablePoint::PossiblePointOnCurveTemplate);
    type.Field("Epsilon", &DragablePoint::Epsilon);
    type.Field("View", &DragablePoint::View);
    type.Field("PossiblePositionsStep", &DragablePoint::PossiblePositionsStep);
    type.Field("BackSpeed", &DragablePoint::BackSpeed);
    type.Field("EasyMode", &DragablePoint::EasyMode);
    type.Field("PointerManipulationReporter", &DragablePoint::PointerManipulationReporter);
    type.Field("CountPossiblePositions", &DragablePoint::CountPossiblePositions);
    type.Field("WindowLength", &DragablePoint::WindowLength);
    type.Field("CatchUpReach", &DragablePoint::CatchUpReach);
}

void DragablePoint::Init(BezierCurve* curve) {
    Curve = curve;
    if (WindowLength > 0 && curve && CountPossiblePositions > 0) {
        // The step is a parameter, so the window is divided by the stroke's length: 0.9 units over
        // 30 steps on a stroke of 3 units give 0.9 / (3 * 30) = 0.01, and the last candidate lies
        // 0.3, or 0.9 units, ahead.
        const float length = curve->length();
        if (length > 0)
            PossiblePositionsStep =
                WindowLength / (length * static_cast<float>(CountPossiblePositions));
    }
    for (auto& candidate : PossiblePositionList) {
        if (candidate) Destroy(candidate->GetEntity());
    }
    PossiblePositionList.clear();
    if (!PossiblePointOnCurveTemplate) {
        Log::Error(
            "DragablePoint: set PossiblePointOnCurveTemplate to a template with a "
            "PossiblePointOnCurve",
            this);
    } else {
        // Runs to CountPossiblePositions inclusive. Candidate 0 has Offset 0 and marks the pen's
        // own place, and the offsets rise through the list; TakeSample relies on that order for
        // ties and for finding the window's end.
        for (int i = 0; i <= CountPossiblePositions; ++i) {
            Entity* clone = Instantiate(PossiblePointOnCurveTemplate.Get());
            if (!clone) break;
            clone->GetTransform()->SetParent(GetTransform(), true);
            auto* candidate = clone->GetComponent<PossiblePointOnCurve>();
            if (!candidate) {
                Log::Error("DragablePoint: the candidate template has no PossiblePointOnCurve",
                           this);
                Destroy(clone);
                break;
            }
            candidate->Curve = curve;
            candidate->Offset = PossiblePositionsStep * static_cast<float>(i);
            candidate->UpdatePosition();
            PossiblePositionList.push_back(candidate);
        }
    }
    _isPointerDown = false;
    _hasFinger = false;
    _wrongTryReported = false;
    UpdatePosition(0.0f);
    // UpdatePosition has just copied the last stroke's T into PrevT. Left at 0.97 or more, it
    // would make the next Update report the new stroke as finished.
    PrevT = 0;
}

void DragablePoint::UpdatePosition(float t) {
    // Only a repeated value above 0 is skipped. Zero goes through even when T is already 0, so
    // that Init can place the view and the new candidates.
    if (t > 0 && T > 0 && t == T) return;
    PrevT = T;
    PointOnCurve::UpdatePosition(t);
    if (View) View->SetPosition(PositionOnCurve);
    {
        // The candidates move, the curve does not: check its anchors once for all of them.
        BezierCurve::LookupScope lookups(Curve.Get());
        for (auto& candidate : PossiblePositionList) {
            if (candidate) candidate->UpdatePosition(T);
        }
    }
    // The lookup scope has closed before the handler runs: it demands that no anchor changes while
    // it lives, which cannot be promised for a callback.
    if (PositionChangeAction) {
        Vector3 now = !PossiblePositionList.empty() && PossiblePositionList[0]
                          ? PossiblePositionList[0]->PositionOnCurve
                          : PositionOnCurve;
        Vector3 before = Curve ? Curve->GetPointAt(PrevT) : PositionOnCurve;
        PositionChangeAction(PrevT, T, now, before);
    }
}

void DragablePoint::Start() {
    if (PointerManipulationReporter) {
        PointerManipulationReporter->Manipulated.Add(this, &DragablePoint::OnPointers);
    } else {
        Log::Warning(
            "DragablePoint: no PointerManipulationReporter is set, so the pen cannot be dragged",
            this);
    }
}

void DragablePoint::OnPointers(Object*, const PointerList& pointers) {
    if (!IsListenPointers) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    // The pen follows the finger that took it: a child's other hand resting on the screen
    // would otherwise pull at it and count as a wrong try.
    for (const Pointer& p : pointers) {
        if (_isPointerDown && _hasFinger && p.Id() != _finger) continue;
        // TakeSample does not know pointer ids, so the owner is found by comparing the state
        // before and after it. A pointer that takes and releases the pen in one sample never
        // becomes the owner, and after a lift a later pointer in the same list can take the pen.
        const bool wasDown = _isPointerDown;
        TakeSample(camera->ScreenToWorldPoint({p.Position().x, p.Position().y, 0}),
                   p.Action() == PointerActionEnum::Up);
        if (_isPointerDown && !wasDown) {
            _hasFinger = true;
            _finger = p.Id();
        }
        if (!_isPointerDown) _hasFinger = false;
    }
}

bool DragablePoint::TouchOnScreen(int finger) {
    for (const Touch& t : Input::Touches()) {
        if (t.fingerId == finger) return true;
    }
    return false;
}

void DragablePoint::LetGo() {
    _isPointerDown = false;
    // Does nothing if straying was already reported in this try. The flag is cleared only
    // afterwards, so straying and then lifting count once and the next try can report again.
    if (WentWrong()) ReportWrongTry();
    _wrongTryReported = false;
}

void DragablePoint::TakeSample(Vector3 world, bool up) {
    // Nearest candidate; the first of equals wins (the smallest offset).
    PossiblePointOnCurve* nearest = nullptr;
    float best = 0;
    for (auto& ref : PossiblePositionList) {
        PossiblePointOnCurve* c = ref.Get();
        if (!c) continue;
        float d = (c->PositionOnCurve - world).SqrMagnitude();
        if (!nearest || d < best) {
            nearest = c;
            best = d;
        }
    }
    // With Epsilon 0.5 the pen follows a finger less than 0.5 away in both x and y, and a held
    // finger 0.75 or more away in either is a wrong try. Between the two the pen just waits, so a
    // finger wavering at the edge is not counted.
    if (nearest && std::fabs(nearest->PositionOnCurve.x - world.x) < Epsilon &&
        std::fabs(nearest->PositionOnCurve.y - world.y) < Epsilon) {
        float t = nearest->T;
        // The finger is at or past the window's end: it has outrun the window.
        if (_isPointerDown && CatchUpReach > 0 && t < 1 &&
            nearest == PossiblePositionList.back().Get())
            t = CatchUp(t, world);
        _isPointerDown = true;
        UpdatePosition(t);
    } else if (_isPointerDown && nearest && T < PercentsForFinish &&
               (std::fabs(nearest->PositionOnCurve.x - world.x) >= 1.5f * Epsilon ||
                std::fabs(nearest->PositionOnCurve.y - world.y) >= 1.5f * Epsilon)) {
        ReportWrongTry();
    }
    // The lift is handled after the move, so WentWrong judges the place this last sample reached.
    if (_isPointerDown && up) LetGo();
}

bool DragablePoint::WentWrong() const {
    // Released short of the finish it slides back, unless easy mode carries it on; a
    // touch that hardly moved the pen was no try.
    return T >= MinimumTry && T < PercentsForFinish && !(EasyMode && T > PercentsForAutoComplition);
}

void DragablePoint::ReportWrongTry() {
    if (_wrongTryReported) return;
    _wrongTryReported = true;
    if (WrongTryAction) WrongTryAction();
}

float DragablePoint::CatchUp(float from, Vector3 finger) {
    BezierCurve* curve = Curve.Get();
    const float length = curve ? curve->length() : 0;
    // Also covers a missing curve, and keeps the divisions by length below from dividing by zero.
    if (length <= 0) return from;
    BezierCurve::LookupScope lookups(curve);
    auto distance = [&](float t) { return (curve->GetPointAt(t) - finger).SqrMagnitude(); };
    // Steps short enough that no bend of a letter's stroke hides between two of them.
    const float step = std::max(Epsilon * 0.25f / length, PossiblePositionsStep);
    // With Epsilon 0.5 and a reach of 1.5 on a stroke of 5 units, the step is 0.125 / 5 = 0.025
    // and a walk from 0.2 ends at 0.5 at the latest.
    const float limit = std::min(1.0f, from + CatchUpReach / length);
    float t = from;
    float d = distance(t);
    while (t < limit) {
        const float next = std::min(t + step, limit);
        const float dn = distance(next);
        if (dn >= d) break;
        t = next;
        d = dn;
    }
    // The nearest point lies within a step either side of t: narrow it down (golden
    // section), never behind where the walk began.
    float lo = std::max(from, t - step), hi = std::min(limit, t + step);
    constexpr float kGolden = 0.618034f;
    float a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
    float da = distance(a), db = distance(b);
    // Each round keeps a < b inside [lo, hi] and drops the end beyond the worse point. The golden
    // ratio lets the surviving point serve again, so a round costs one new lookup; a range of 0.05
    // shrinks to 1e-5 in 18 rounds.
    while (hi - lo > 1e-5f) {
        if (da < db) {
            hi = b;
            b = a;
            db = da;
            a = hi - kGolden * (hi - lo);
            da = distance(a);
        } else {
            lo = a;
            a = b;
            da = db;
            b = lo + kGolden * (hi - lo);
            db = distance(b);
        }
    }
    const float best = (lo + hi) * 0.5f;
    // The midpoint is taken only if it beats the walk's own result, so the answer is never farther
    // from the finger than `from` was.
    return distance(best) < d ? best : t;
}

void DragablePoint::Update() {
    // A finger lifted where the reporter's panel does not reach sends no lift of its own
    // (the mouse always does).
    if (_isPointerDown && _hasFinger && _finger >= 0 && !TouchOnScreen(_finger)) {
        _hasFinger = false;
        LetGo();
    }
    if (_isPointerDown) return;
    if (T > 0) {
        RequestNextFrame();  // sliding back (or on to the end)
        const float dt = Time::DeltaTime();
        float next =
            EasyMode && T > PercentsForAutoComplition ? T + dt * BackSpeed : T - dt * BackSpeed;
        UpdatePosition(next);
    }
    // PrevT is the value before this frame's slide. Released at 0.971, the pen drops to 0.963 in a
    // 16 ms frame at BackSpeed 0.5, and testing T would miss the finish. The condition can hold
    // for several frames, until Init resets PrevT or the slide takes it below 0.97.
    if (PrevT >= PercentsForFinish) {
        _isPointerDown = false;
        if (NearlyEndAction) NearlyEndAction();
    }
}

}  // namespace tw
