#pragma once
// Lays out the children of its object in a grid of cellWidth x cellHeight cells, in
// rows (Horizontal), columns (Vertical) or by snapping each child to the nearest cell
// (CellSnap), then centres the whole grid on the object. Runs on the first frame and on
// Reposition(). Units are the parent's local units; y goes up, rows go down.
//
// Example: Horizontal, maxPerLine 3, five children, 200 x 200 cells: (0, 0), (200, 0),
// (400, 0), (0, -200), (200, -200), then shifted by (-200, 100) to centre.
// With animateSmoothly the children spring to their cells (SpringMover, strength 15,
// unscaled time) instead of jumping; the centring shift applies to where they go.

#include <vector>

#include "platform/core/TypeInfo.h"
#include "platform/scene/Component.h"

namespace tw {

class Transform;

enum class Arrangement { Horizontal = 0, Vertical = 1, CellSnap = 2 };
TW_DECLARE_ENUM(Arrangement)

class CustomUIGrid : public Component {
    TW_OBJECT(CustomUIGrid, Component)
public:
    CustomUIGrid() = default;

    // Designer-set.
    Arrangement arrangement = Arrangement::Horizontal;
    int maxPerLine = 0;  // cells per row (column); 0: no limit
    float cellWidth = 200;
    float cellHeight = 200;
    bool animateSmoothly = false;
    bool hideInactive = false;  // leave out children whose own active flag is off

    // Writing true enables the component (so it lays out again on its first frame).
    void SetRepositionNow(bool value);
    void Reposition();
    // The direct children in order (only active ones with hideInactive).
    std::vector<Transform*> GetChildList() const;
    virtual void ResetPosition(const std::vector<Transform*>& list);

protected:
    void Start() override;
};

}  // namespace tw
