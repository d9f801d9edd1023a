/*
 * Keeps a figure's current pose in two lists that match the bones and slots of its data index by
 * index. Construction sizes the lists, copies the setup pose and computes the world placements.
 * After that, changes to local values show in the world placements only once UpdateWorldTransform
 * runs again. Name lookups go through the data, so without it they find nothing.
 */
#include "platform/skeleton/Skeleton.h"

namespace tw {

// The const is cast away only to store the reference; Data() hands the data out as const again.
Skeleton::Skeleton(const SkeletonData* data) : data_(const_cast<SkeletonData*>(data)) {
    if (!data) return;
    bones_.resize(data->bones.size());
    slots_.resize(data->slots.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

Skeleton::Bone* Skeleton::FindBone(std::string_view name) {
    const SkeletonData* d = Data();
    const int i = d ? d->FindBone(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < bones_.size() ? &bones_[static_cast<size_t>(i)]
                                                            : nullptr;
}

Skeleton::Slot* Skeleton::FindSlot(std::string_view name) {
    const SkeletonData* d = Data();
    const int i = d ? d->FindSlot(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < slots_.size() ? &slots_[static_cast<size_t>(i)]
                                                            : nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i)
        SetBoneToSetupPose(static_cast<int>(i));
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i)
        SetSlotToSetupPose(static_cast<int>(i));
}

void Skeleton::SetBoneToSetupPose(int index) {
    const SkeletonData* d = Data();
    // An index outside the pose is ignored, as is a skeleton without data.
    if (!d || index < 0 || static_cast<size_t>(index) >= bones_.size()) return;
    const BoneData& s = d->bones[static_cast<size_t>(index)];
    Bone& b = bones_[static_cast<size_t>(index)];
    b.x = s.x;
    b.y = s.y;
    b.rotation = s.rotation;
    b.scaleX = s.scaleX;
    b.scaleY = s.scaleY;
}

void Skeleton::SetSlotToSetupPose(int index) {
    const SkeletonData* d = Data();
    if (!d || index < 0 || static_cast<size_t>(index) >= slots_.size()) return;
    const SlotData& s = d->slots[static_cast<size_t>(index)];
    slots_[static_cast<size_t>(index)] = {s.color, s.attachment};
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    const SkeletonData* d = Data();
    const int s = d ? d->FindSlot(slot) : -1;
    if (s < 0 || static_cast<size_t>(s) >= slots_.size()) return false;
    const SlotData& sd = d->slots[static_cast<size_t>(s)];
    // An empty name keeps -1 and so hides the slot's attachment, while an unknown name returns
    // before the slot is touched.
    int a = -1;
    if (!attachment.empty()) {
        a = sd.FindAttachment(attachment);
        if (a < 0) return false;
    }
    slots_[static_cast<size_t>(s)].attachment = a;
    return true;
}

void Skeleton::UpdateWorldTransform() {
    const SkeletonData* d = Data();
    if (!d) return;
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const Affine2D local = Affine2D::FromTRS(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        const int parent = d->bones[i].parent;
        // The parent's placement is already up to date because parsing accepts only earlier bones
        // as parents. For an unrotated parent at x = 10 with scale 2, a child at local x = 5 ends
        // up at 20.
        b.world = parent >= 0 ? bones_[static_cast<size_t>(parent)].world * local : local;
    }
}

}  // namespace tw
