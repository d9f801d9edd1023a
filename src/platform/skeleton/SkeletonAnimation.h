#pragma once
// A skeletal figure in the world: draws like a sprite renderer (by `sortingOrder`, then
// hierarchy order, seen by the main camera) and plays the figure's animations (see
// SkeletonPlayer.h for the fields and the frame steps). One pixel of the figure is
// 1 / skeletonData->pixelsPerUnit world units before the object's transform.
// Draw colour of a slot = `color` x the slot's colour x the material's colour.

#include <string_view>

#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/WorldGraphic.h"
#include "platform/skeleton/SkeletonPlayer.h"

namespace tw {

class SkeletonAnimation final : public WorldGraphic, public SkeletonPlayer {
    TW_OBJECT(SkeletonAnimation, WorldGraphic)
public:
    SkeletonAnimation() = default;

    Ref<Material> material;  // designer-set, optional

    // The figure's space (pixels, y up) to world units.
    Matrix4x4 FigureToWorld() const;
    // Where a bone's origin is in the world with the current pose; the object's
    // position for an unknown bone.
    Vector3 GetBoneWorldPosition(std::string_view bone);
    // World box around every attachment shown now; an empty box at the object's
    // position when none is.
    Bounds GetBounds();

    int DrawWorld(DrawList& list, const Matrix4x4& worldToScreen, Vector2 screen) override;

protected:
    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;
    const Object* PlayerOwner() const override { return this; }
};

}  // namespace tw
