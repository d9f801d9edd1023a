/*
 * Moves the objects of its rules between two positions as the shape of the screen changes.
 * OnCreate records where each object stands and applies the first mix; after that Update compares
 * the screen size with _screen and repeats the work only when it differs.
 */
#include "ui/ScreenRatioManager.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Transform.h"
#include "ui/Stretch.h"

namespace tw {

TW_REGISTER_TYPE(MoveRule) {
    type.Field("DefaultLocalPosition", &MoveRule::DefaultLocalPosition)
        .Field("MaxLocalPosition", &MoveRule::MaxLocalPosition)
        .Field("ObjectToMove", &MoveRule::ObjectToMove);
}
TW_REGISTER_TYPE(ScreenRatioManager) {
    type.Field("DefaultScreenRatio", &ScreenRatioManager::DefaultScreenRatio)
        .Field("MaxScreenRatio", &ScreenRatioManager::MaxScreenRatio)
        .Field("MoveRules", &ScreenRatioManager::MoveRules);
}

void ScreenRatioManager::OnCreate() {
    for (MoveRule& rule : MoveRules) {
        // The position must be read before UpdatePositions moves the object; read later, a shifted
        // position would become the default.
        if (Transform* t = rule.ObjectToMove.Get())
            rule.DefaultLocalPosition = t->GetLocalPosition();
    }
    UpdatePositions();
}

void ScreenRatioManager::Update() {
    if (Stretch::ScreenSize() != _screen) UpdatePositions();
}

float ScreenRatioManager::Factor() const {
    const Vector2 s = Stretch::ScreenSize();
    // A screen without height would divide by zero; factor 0 keeps the scene positions.
    if (s.y <= 0) return 0;
    const float span = MaxScreenRatio - DefaultScreenRatio;
    // Equal ratios would divide by zero: then the switch is a step at the ratio.
    if (span == 0) return s.x / s.y >= MaxScreenRatio ? 1.0f : 0.0f;
    // With the default ratios, a 2.1:1 screen gives 0.05 / 0.115, about 0.43 of the way to the
    // maximum position.
    return std::clamp((s.x / s.y - DefaultScreenRatio) / span, 0.0f, 1.0f);
}

void ScreenRatioManager::UpdatePositions() {
    _screen = Stretch::ScreenSize();
    const float t = Factor();
    for (const MoveRule& rule : MoveRules) {
        // The mix starts from the recorded default and not from the current position, so repeated
        // calls do not add up.
        if (Transform* tr = rule.ObjectToMove.Get())
            tr->SetLocalPosition(rule.DefaultLocalPosition +
                                 (rule.MaxLocalPosition - rule.DefaultLocalPosition) * t);
    }
}

}  // namespace tw
