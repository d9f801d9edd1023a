#include "game/DragablePoint.h"

#include <cmath>

#include "game/BezierCurve.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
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
}

void DragablePoint::Init(BezierCurve* curve) {
    Curve = curve;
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
    UpdatePosition(0.0f);
    PrevT = 0;
}

void DragablePoint::UpdatePosition(float t) {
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
    for (const Pointer& p : pointers) {
        Vector3 world = camera->ScreenToWorldPoint({p.Position().x, p.Position().y, 0});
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
        if (nearest && std::fabs(nearest->PositionOnCurve.x - world.x) < Epsilon &&
            std::fabs(nearest->PositionOnCurve.y - world.y) < Epsilon) {
            _isPointerDown = true;
            UpdatePosition(nearest->T);
        }
        if (_isPointerDown && p.Action() == PointerActionEnum::Up) _isPointerDown = false;
    }
}

void DragablePoint::Update() {
    if (_isPointerDown) return;
    if (T > 0) {
        RequestNextFrame();  // sliding back (or on to the end)
        const float dt = Time::DeltaTime();
        float next =
            EasyMode && T > PercentsForAutoComplition ? T + dt * BackSpeed : T - dt * BackSpeed;
        UpdatePosition(next);
    }
    if (PrevT >= PercentsForFinish) {
        _isPointerDown = false;
        if (NearlyEndAction) NearlyEndAction();
    }
}

}  // namespace tw
