/*
 * Puts a skeletal figure into the world: the frame's Update advances its animations and LateUpdate
 * applies them. Bone positions, bounds and drawing all go through the same figure-to-world matrix,
 * so they agree on scale and placement.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(SkeletonAnimation) {
    SkeletonPlayer::RegisterFields(type);
    type.Field("material", &SkeletonAnimation::material);
}

void SkeletonAnimation::OnCreate() {
    EnsureBuilt();
}

void SkeletonAnimation::Update() {
    AdvancePlayer(Time::DeltaTime());
}

void SkeletonAnimation::LateUpdate() {
    ApplyPlayer();
}

Matrix4x4 SkeletonAnimation::FigureToWorld() const {
    const SkeletonData* d = skeletonData.Get();
    // At 100 pixels per unit, a bone 50 pixels out lies 0.5 units away. Without data the scale
    // matches the parser's default of 100.
    const float s = d ? 1.0f / d->pixelsPerUnit : 0.01f;
    return GetTransform()->LocalToWorldMatrix() *
           Matrix4x4::TRS({}, Quaternion::Identity(), {s, s, 1});
}

Vector3 SkeletonAnimation::GetBoneWorldPosition(std::string_view bone) {
    Skeleton& skeleton = GetSkeleton();
    // Local values may have changed since the last computation, so the placements are refreshed
    // before one is read.
    skeleton.UpdateWorldTransform();
    Skeleton::Bone* b = skeleton.FindBone(bone);
    if (!b) return GetTransform()->GetPosition();
    return FigureToWorld().MultiplyPoint({b->world.tx, b->world.ty, 0});
}

Bounds SkeletonAnimation::GetBounds() {
    Vector3 lo, hi;
    if (!SlotBounds(FigureToWorld(), lo, hi)) return {GetTransform()->GetPosition(), {}};
    return Bounds::MinMax(lo, hi);
}

int SkeletonAnimation::DrawWorld(DrawList& list, const Matrix4x4& worldToScreen, Vector2 screen) {
    const Material* m = material.Get();
    const Color tint = m ? color * m->color : color;
    if (tint.a <= 0) return 0;
    return DrawSlots(list, worldToScreen * FigureToWorld(), tint, screen);
}

}  // namespace tw
