#pragma once
// A skeletal figure on a canvas: drawn by its canvas in hierarchy order with the other
// graphics, and playing the figure's animations (see SkeletonPlayer.h for the fields
// and the frame steps). One pixel of the figure is one canvas unit before the object's
// transform (the figure's pixelsPerUnit does not apply). Outside a canvas it draws
// nothing. Draw colour of a slot = `color` x the slot's colour.

#include "platform/gui/Canvas.h"
#include "platform/skeleton/SkeletonPlayer.h"

namespace tw {

class SkeletonGraphic final : public CanvasGraphic, public SkeletonPlayer {
    TW_OBJECT(SkeletonGraphic, CanvasGraphic)
public:
    SkeletonGraphic() = default;

    void Draw(DrawList& list) override;

protected:
    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;
    const Object* PlayerOwner() const override { return this; }
};

}  // namespace tw
