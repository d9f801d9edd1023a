/*
 * Passes an item's pointer reports on as events: OnDrag and OnPress go through OnDragEvent and
 * OnPressEvent, so an override of either sees a report before the handlers do.
 */
#include "ui/StripItemBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(StripItemBase) {}

void StripItemBase::OnDragEvent(Vector3 deltaPosition) {
    DragEvent.Invoke(this, DragEventArgs{deltaPosition});
}

void StripItemBase::OnPressEvent(bool isDown) {
    PressEvent.Invoke(this, PressEventArgs{isDown});
}

void StripItemBase::OnDrag(Vector2 delta) {
    OnDragEvent({delta.x, delta.y, 0});
}

void StripItemBase::OnPress(bool isDown) {
    OnPressEvent(isDown);
}

}  // namespace tw
