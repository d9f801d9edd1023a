/*
 * Places the direct children of an object in grid cells, then centres the result. GetChildList
 * picks the children; ResetPosition gives them cells in child order while recording the furthest
 * cell reached, and a second pass shifts by half that extent. Start and Reposition both go through
 * this pair, within one call.
 */
#include "ui/CustomUIGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "ui/SpringMover.h"

namespace tw {

TW_REGISTER_ENUM(Arrangement, {"Horizontal", 0}, {"Vertical", 1}, {"CellSnap", 2})
TW_REGISTER_TYPE(CustomUIGrid) {
    type.Field("arrangement", &CustomUIGrid::arrangement)
        .Field("maxPerLine", &CustomUIGrid::maxPerLine)
        .Field("cellWidth", &CustomUIGrid::cellWidth)
        .Field("cellHeight", &CustomUIGrid::cellHeight)
        .Field("animateSmoothly", &CustomUIGrid::animateSmoothly)
        .Field("hideInactive", &CustomUIGrid::hideInactive);
}

namespace {

// Halves go to the even multiple (the default rounding mode).
float Snap(float value, float cell) {
    // A cell of 0 or less leaves the value alone, which also avoids dividing by zero. With cell
    // 200, both 300 (1.5 cells) and 500 (2.5 cells) go to 400.
    return cell > 0 ? std::nearbyint(value / cell) * cell : value;
}

}  // namespace

// False does nothing; it does not disable the component.
void CustomUIGrid::SetRepositionNow(bool value) {
    if (value) SetEnabled(true);
}

void CustomUIGrid::Start() {
    ResetPosition(GetChildList());
}

void CustomUIGrid::Reposition() {
    ResetPosition(GetChildList());
}

std::vector<Transform*> CustomUIGrid::GetChildList() const {
    std::vector<Transform*> list;
    const Entity* e = GetEntity();
    for (size_t i = 0; i < e->ChildCount(); ++i) {
        Entity* child = e->GetChild(i);
        // A child waiting to be destroyed can still be listed by its parent; counting it would
        // leave a gap in the grid.
        if (child->IsDestroyRequested()) continue;
        if (!hideInactive || child->ActiveSelf()) list.push_back(child->GetTransform());
    }
    return list;
}

void CustomUIGrid::ResetPosition(const std::vector<Transform*>& list) {
    // x counts along a line and y counts lines, so Vertical swaps them: its x runs down and its y
    // runs right.
    int x = 0, y = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Transform* t = list[i];
        const Vector3 current = t->GetLocalPosition();
        Vector3 p;
        switch (arrangement) {
            case Arrangement::CellSnap:
                p = {Snap(current.x, cellWidth), Snap(current.y, cellHeight), current.z};
                break;
            case Arrangement::Horizontal:
                p = {cellWidth * x, -cellHeight * y, current.z};
                break;
            case Arrangement::Vertical:
                p = {cellWidth * y, -cellHeight * x, current.z};
                break;
        }
        if (animateSmoothly)
            SpringMover::Begin(t->GetEntity(), p, 15);
        else
            t->SetLocalPosition(p);
        // Taken before the counters advance, so a full last line adds no empty one: three children
        // with maxPerLine 3 leave maxY at 0.
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        if (i + 1 < list.size()) {
            ++x;
            if (maxPerLine > 0 && x >= maxPerLine) {
                x = 0;
                ++y;
            }
        }
    }
    // Half the extent, in float, so an odd count keeps its half. With maxX 2, maxY 1 and 200 x 200
    // cells, Horizontal gives (200, -100) and Vertical (100, -200).
    const Vector3 shift = arrangement == Arrangement::Horizontal
                              ? Vector3{cellWidth * maxX / 2, -cellHeight * maxY / 2, 0}
                              : Vector3{cellWidth * maxY / 2, -cellHeight * maxX / 2, 0};
    const Entity* e = GetEntity();
    for (size_t i = 0; i < e->ChildCount(); ++i) {
        Transform* t = e->GetChild(i)->GetTransform();
        // A moving child is shifted where it goes, so it settles centred.
        if (SpringMover* mover = t->GetEntity()->GetComponent<SpringMover>())
            mover->Target = mover->Target - shift;
        else
            t->SetLocalPosition(t->GetLocalPosition() - shift);
    }
}

}  // namespace tw
