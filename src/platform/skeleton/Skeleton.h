#pragma once
// The pose of one figure: the local values of its bones and the colour and attachment
// of its slots, starting from the setup pose of its SkeletonData. Animations write the
// local values; UpdateWorldTransform turns them into each bone's placement in the
// figure's space (pixels, y up). Nothing is deformed: each slot draws its attachment
// with its bone's placement.

#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Affine2D.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/skeleton/SkeletonData.h"

namespace tw {

class Skeleton {
public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local, pixels and degrees
        Affine2D world;  // in the figure's space, after UpdateWorldTransform
    };
    struct Slot {
        Color color = Color::White();
        int attachment = -1;  // index into the slot data's attachments, -1 for none
    };

    Skeleton() = default;
    // Starts in the setup pose. The data must outlive the skeleton's use of it; a
    // skeleton whose data is gone reads as empty.
    explicit Skeleton(const SkeletonData* data);

    const SkeletonData* Data() const { return data_.Get(); }
    bool Empty() const { return !data_ || bones_.empty(); }

    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void SetBoneToSetupPose(int bone);
    void SetSlotToSetupPose(int slot);
    // Shows `attachment` (by name, empty for none) in `slot`; false when either is
    // unknown.
    bool SetAttachment(std::string_view slot, std::string_view attachment);

    // Computes every bone's world placement from the local values (parents first).
    void UpdateWorldTransform();

private:
    Ref<SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace tw
