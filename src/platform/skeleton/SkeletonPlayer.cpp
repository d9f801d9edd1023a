/*
 * Ties a figure's skeleton and animation state to the assigned figure data, moves them through
 * time, and draws or measures the sprites shown. Methods that need the pose or the tracks go
 * through EnsureBuilt first, so a changed `skeletonData` takes effect at the next use.
 * AdvancePlayer moves the tracks on, ApplyPlayer writes their pose to the skeleton, and DrawSlots
 * and SlotBounds then refresh the world transforms and walk the same visible slots.
 */
#include "platform/skeleton/SkeletonPlayer.h"

#include <algorithm>

#include "platform/render/WorldGraphic.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FrameDemand.h"

namespace tw {

namespace {

// Calls `visit(slot, sprite, placement)` for each slot that shows a sprite now, in slot
// order; `placement` maps the sprite's local units to the figure's space.
template <class Visit>
void ForEachShownSprite(const Skeleton& skeleton, Visit&& visit) {
    // Dereferenced without a test: callers must have had true from EnsureBuilt. Slot i of the pose
    // pairs with slot i of the data.
    const SkeletonData& data = *skeleton.Data();
    const auto& bones = skeleton.Bones();
    const auto& slots = skeleton.Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Skeleton::Slot& slot = slots[i];
        const SlotData& sd = data.slots[i];
        // An index of -1 or one past the list shows nothing.
        if (slot.attachment < 0 || static_cast<size_t>(slot.attachment) >= sd.attachments.size())
            continue;
        const AttachmentData& att = sd.attachments[static_cast<size_t>(slot.attachment)];
        const Sprite* sprite = att.sprite.Get();
        if (!sprite) continue;
        // Applies right to left: the attachment's placement first, then the bone. `world` must be
        // up to date by now.
        visit(slot, *sprite, bones[static_cast<size_t>(sd.bone)].world * att.local);
    }
}

}  // namespace

SkeletonPlayer::SkeletonPlayer() : state_(&skeleton_) {}

bool SkeletonPlayer::EnsureBuilt() {
    // The flag forces the first build even without data, when both pointers are null and would
    // compare equal.
    if (!everBuilt_ || skeletonData.Get() != built_.Get()) Rebuild();
    return !skeleton_.Empty();
}

void SkeletonPlayer::Rebuild() {
    SkeletonData* d = skeletonData.Get();
    everBuilt_ = true;
    built_ = d;
    state_.SetOwner(PlayerOwner());
    // Tracks started on the previous figure are dropped, so none carries over to the new one.
    state_.ClearTracks();
    skeleton_ = Skeleton(d);
    state_.SetSkeleton(&skeleton_);
    if (d && !startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

// A later rebuild assigns into the same object, so the reference survives a change of figure but
// its bones and slots do not.
Skeleton& SkeletonPlayer::GetSkeleton() {
    EnsureBuilt();
    return skeleton_;
}

AnimationState& SkeletonPlayer::GetAnimationState() {
    EnsureBuilt();
    return state_;
}

bool SkeletonPlayer::HasSkeleton() {
    return EnsureBuilt();
}

std::string SkeletonPlayer::GetAnimationName() {
    EnsureBuilt();
    const AnimationState::TrackEntry* e = state_.GetCurrent(0);
    return e ? e->name : std::string();
}

void SkeletonPlayer::SetAnimationName(const std::string& name) {
    EnsureBuilt();
    // Setting the name already playing does not restart it.
    if (name == GetAnimationName()) return;
    if (name.empty()) {
        state_.ClearTrack(0);
        return;
    }
    state_.SetAnimation(0, name, startingLoop);
}

void SkeletonPlayer::SetToSetupPose() {
    if (EnsureBuilt()) skeleton_.SetToSetupPose();
}

void SkeletonPlayer::AdvancePlayer(float frameDelta) {
    if (freeze || !EnsureBuilt()) return;
    // A negative timeScale counts as 0, so time never runs backwards here; 2 turns a step of 0.02
    // s into 0.04 s.
    state_.Update(frameDelta * std::max(timeScale, 0.0f));
    // With time standing still, no further frames are requested.
    if (timeScale <= 0) return;
    // A looping animation is the figure's idle show, drawn at the ambient rate.
    switch (state_.GetMotion()) {
        case AnimationState::Motion::Once:
            RequestNextFrame();
            break;
        case AnimationState::Motion::Loops:
            RequestAmbientFrame();
            break;
        case AnimationState::Motion::None:
            break;
    }
}

void SkeletonPlayer::ApplyPlayer() {
    // A frozen figure keeps its last pose and is still drawn, since DrawSlots does not test
    // `freeze`.
    if (freeze || !EnsureBuilt()) return;
    state_.Apply();
}

int SkeletonPlayer::DrawSlots(DrawList& list, const Matrix4x4& figureToScreen, Color tint,
                              Vector2 screen) {
    if (!EnsureBuilt()) return 0;
    // Bones may have moved since the last call, and the visitor reads their world transforms.
    skeleton_.UpdateWorldTransform();
    int quads = 0;
    ForEachShownSprite(skeleton_, [&](const Skeleton::Slot& slot, const Sprite& sprite,
                                      const Affine2D& placement) {
        const Color c = tint * slot.color;
        // Leaves only this visit, so the remaining slots are still drawn.
        if (c.a <= 0) return;
        const Rect r = sprite.GetRect();
        if (AddSpriteQuad(list, sprite, figureToScreen * placement.ToMatrix(), {r.width, r.height},
                          c, screen))
            ++quads;
    });
    return quads;
}

bool SkeletonPlayer::SlotBounds(const Matrix4x4& figureToWorld, Vector3& min, Vector3& max) {
    if (!EnsureBuilt()) return false;
    skeleton_.UpdateWorldTransform();
    bool any = false;
    ForEachShownSprite(
        skeleton_, [&](const Skeleton::Slot&, const Sprite& sprite, const Affine2D& placement) {
            const Matrix4x4 m = figureToWorld * placement.ToMatrix();
            const Rect r = sprite.GetRect();
            const Vector2 pivot = sprite.GetPivot();
            // The pivot is a fraction of the size: 0.5 on a width of 100 puts the edges at -50 and
            // 50.
            const float x0 = -pivot.x * r.width, y0 = -pivot.y * r.height;
            const Vector3 corners[4] = {{x0, y0, 0},
                                        {x0 + r.width, y0, 0},
                                        {x0, y0 + r.height, 0},
                                        {x0 + r.width, y0 + r.height, 0}};
            for (const Vector3& corner : corners) {
                const Vector3 p = m.MultiplyPoint(corner);
                // The first corner seeds the box. If nothing is shown, `min` and `max` stay
                // untouched and the result is false.
                if (!any) {
                    min = max = p;
                    any = true;
                }
                min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
                max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
            }
        });
    return any;
}

SkeletonPlayer* SkeletonPlayer::Of(Component* component) {
    // The cast crosses from one base class to the other, and gives null for null or for a
    // component that is no player.
    return dynamic_cast<SkeletonPlayer*>(component);
}

SkeletonPlayer* SkeletonPlayer::FindOn(const Entity* entity) {
    if (!entity) return nullptr;
    for (size_t i = 0; i < entity->ComponentCount(); ++i) {
        Component* c = entity->GetComponentAt(i);
        // The first live player in component order is the one returned.
        if (!c || c->IsDead()) continue;
        if (SkeletonPlayer* p = Of(c)) return p;
    }
    return nullptr;
}

}  // namespace tw
