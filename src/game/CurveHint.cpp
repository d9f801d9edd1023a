/*
 * Builds the hint's dots and arrow on request, moves the dots once a frame and removes them again.
 * ShowHint gives each dot its share of the stroke as Offset and picks MoveSpeed; LateUpdate then
 * only advances the shared T and has every dot place itself from it. IsLunched links the two until
 * StopHint clears it. ShowHint appends to HintPoints without emptying it, so StopHint belongs
 * between two hints.
 */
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
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(CurveHint) {
    type.Field("HintPointViewTemplate", &CurveHint::HintPointViewTemplate);
    type.Field("Speed", &CurveHint::Speed);
    type.Field("StartArrow", &CurveHint::StartArrow);
    type.Field("StartArrowDistance", &CurveHint::StartArrowDistance);
}

void CurveHint::Start() {
    // A hint may have been started before Start runs; its arrow must then stay visible.
    if (StartArrow && !IsLunched) StartArrow->SetActive(false);
}

void CurveHint::ShowArrow(BezierCurve* curve) {
    if (!StartArrow) return;
    const float length = curve ? curve->length() : 0;
    if (length <= 0) {
        StartArrow->SetActive(false);
        return;
    }
    // t is spread by approximate length, close enough for a picture's place.
    const float t = std::min(StartArrowDistance / length, 0.5f);
    // With the default distance, a stroke of 3.8 units puts the arrow at 0.95 / 3.8 = 0.25 and one
    // of 1 unit at its middle. As t is at most 0.5, t + 0.01 stays on the stroke; only t - 0.01
    // needs holding at 0.
    const Vector3 at = curve->GetPointAt(t);
    const Vector3 way = curve->GetPointAt(t + 0.01f) - curve->GetPointAt(std::max(0.0f, t - 0.01f));
    Transform* arrow = StartArrow->GetTransform();
    arrow->SetPosition({at.x, at.y, arrow->GetPosition().z});
    arrow->SetEulerAngles({0, 0, std::atan2(way.y, way.x) * 57.29578f});
    StartArrow->SetActive(true);
}

void CurveHint::ShowHint(BezierCurve* bezierCurve) {
    T = 0;
    IsLunched = true;
    ShowArrow(bezierCurve);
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
        // Four dots get 0, 0.25, 0.5 and 0.75; none gets 1, which would wrap onto the first.
        dot->Offset = step * static_cast<float>(i);
        dot->UpdatePosition(0.0f);
        HintPoints.push_back(dot);
    }
    if (!HintPoints.empty()) {
        // Uses the dots really made, as the loop can break early: 20 give 2.3 / 20 = 0.115, while
        // 10 give 0.23, cut to 0.15.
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
    if (StartArrow) StartArrow->SetActive(false);
}

void CurveHint::LateUpdate() {
    if (!IsLunched || _quiet) return;
    RequestAmbientFrame();  // slow dots: the ambient rate is smooth enough
    T += Time::DeltaTime() * MoveSpeed;
    const float a = std::fmod(T, 1.0f);
    for (auto& ref : HintPoints) {
        PossiblePointOnCurve* dot = ref.Get();
        if (!dot) continue;
        // The dot adds its own Offset, so the wrap is taken off a: with a = 0.5 and Offset 0.75 it
        // is passed -0.5 and lands at 0.25.
        dot->UpdatePosition(a + dot->Offset > 1 ? a - 1 : a);
    }
}

}  // namespace tw
