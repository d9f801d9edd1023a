#include "game/CurveHint.h"

#include <algorithm>
#include <cmath>

#include "game/BezierCurve.h"
#include "game/PointOnCurve.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Time.h"

namespace tw {

TW_REGISTER_TYPE(CurveHint) {
    type.Field("HintPointViewTemplate", &CurveHint::HintPointViewTemplate);
    type.Field("Speed", &CurveHint::Speed);
}

void CurveHint::ShowHint(BezierCurve* bezierCurve) {
    T = 0;
    IsLunched = true;
    if (CountHintPoints < 1) return;
    const std::string who = "CurveHint '" + GetName() + "': ";
    if (!bezierCurve) {
        Log::Error(who + "ShowHint was given no stroke; no hint dots", this);
        return;
    }
    if (!HintPointViewTemplate) {
        Log::Error(
            who +
                "set HintPointViewTemplate to a template with a PossiblePointOnCurve; no hint dots",
            this);
        return;
    }
    const float step = 1.0f / static_cast<float>(CountHintPoints);
    for (int i = 0; i < CountHintPoints; ++i) {
        Entity* clone = Instantiate(HintPointViewTemplate.Get(), GetEntity());
        if (!clone) break;
        auto* dot = clone->GetComponent<PossiblePointOnCurve>();
        if (!dot) {
            Log::Error(who + "the HintPointViewTemplate '" + HintPointViewTemplate->GetName() +
                           "' has no PossiblePointOnCurve; no hint dots",
                       this);
            Destroy(clone);
            break;
        }
        dot->Curve = bezierCurve;
        dot->Offset = step * static_cast<float>(i);
        dot->UpdatePosition(0.0f);
        HintPoints.push_back(dot);
    }
    if (!HintPoints.empty()) {
        MoveSpeed = std::clamp(DotsPerUnit / static_cast<float>(HintPoints.size()), MinMoveSpeed,
                               MaxMoveSpeed);
    }
}

void CurveHint::StopHint() {
    for (auto& dot : HintPoints) {
        if (dot) Destroy(dot->GetEntity());
    }
    IsLunched = false;
    HintPoints.clear();
}

void CurveHint::LateUpdate() {
    if (!IsLunched || _quiet) return;
    RequestAmbientFrame();  // slow dots: the ambient rate is smooth enough
    T += Time::DeltaTime() * MoveSpeed;
    const float a = std::fmod(T, 1.0f);
    for (auto& ref : HintPoints) {
        PossiblePointOnCurve* dot = ref.Get();
        if (!dot) continue;
        dot->UpdatePosition(a + dot->Offset > 1 ? a - 1 : a);
    }
}

}  // namespace tw
