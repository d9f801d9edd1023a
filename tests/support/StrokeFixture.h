#pragma once
// Pieces the stroke tests build again and again: a stroke of straight segments through
// given world points, and a pointer reporter whose panel covers the whole screen.

#include <initializer_list>
#include <string>

#include "game/BezierCurve.h"
#include "game/BezierPoint.h"
#include "platform/gui/Canvas.h"
#include "platform/math/Vector.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "ui/PointerManipulationReporter.h"

namespace tw::test {

// Anchors without handles at `points` (world), one child object each.
inline BezierCurve* MakeStraightStroke(std::initializer_list<Vector3> points,
                                       const std::string& name = "Stroke") {
    Entity* stroke = Entity::Create(name);
    auto* curve = stroke->AddComponent<BezierCurve>();
    for (Vector3 p : points) {
        Entity* anchor = Entity::Create("Anchor", stroke);
        anchor->GetTransform()->SetPosition(p);
        auto* bp = anchor->AddComponent<BezierPoint>();
        bp->curve = curve;
        curve->points.push_back(bp);
    }
    return curve;
}

// A reporter on a panel from the screen's bottom-left corner to `anchorMax` (fractions
// of the screen), on a canvas of its own.
inline PointerManipulationReporter* PanelReporter(Vector2 anchorMax) {
    Entity* canvas = Entity::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    Entity* panel = Entity::Create("Panel", canvas, true);
    panel->GetRectTransform()->SetAnchorMin({0, 0});
    panel->GetRectTransform()->SetAnchorMax(anchorMax);
    panel->GetRectTransform()->SetSizeDelta({0, 0});
    return panel->AddComponent<PointerManipulationReporter>();
}

inline PointerManipulationReporter* FullScreenReporter() {
    return PanelReporter({1, 1});
}

}  // namespace tw::test
