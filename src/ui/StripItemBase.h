#pragma once
// An item of a strip (StripManager): it reports the pointer dragging it sideways and
// going down and up on it; the manager moves the strip from these reports.
//
// DragEvent carries the pointer's movement in screen pixels (z 0); PressEvent whether
// the pointer went down (true) or up (false). The sender is the item. Raising either
// with no handler does nothing.

#include "platform/core/Multicast.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

struct DragEventArgs {
    Vector3 DeltaPosition;
};

struct PressEventArgs {
    bool IsDown = false;
};

class StripItemBase : public Component {
    TW_OBJECT(StripItemBase, Component)
public:
    Event<Object*, const DragEventArgs&> DragEvent;
    Event<Object*, const PressEventArgs&> PressEvent;

    // The item's width along the strip, world units.
    virtual float Width() const = 0;

    virtual void OnDragEvent(Vector3 deltaPosition);
    virtual void OnPressEvent(bool isDown);
    // (delta.x, delta.y, 0) through OnDragEvent.
    virtual void OnDrag(Vector2 delta);
    virtual void OnPress(bool isDown);

protected:
    StripItemBase() = default;
};

}  // namespace tw
