/*
 * Puts a skeleton player on a canvas: Update advances the tracks, LateUpdate poses the bones from
 * them and Draw emits the quads, so each step relies on the one before.
 */
#include "platform/skeleton/SkeletonGraphic.h"

#include "platform/core/TypeBuilder.h"
#include "platform/display/Screen.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(SkeletonGraphic) {
    SkeletonPlayer::RegisterFields(type);
}

void SkeletonGraphic::OnCreate() {
    EnsureBuilt();
}

void SkeletonGraphic::Update() {
    AdvancePlayer(Time::DeltaTime());
}

void SkeletonGraphic::LateUpdate() {
    ApplyPlayer();
}

void SkeletonGraphic::Draw(DrawList& list) {
    // Checked before DrawSlots, so a fully faded figure costs no transform update.
    if (color.a <= 0) return;
    // A canvas's world space is screen pixels.
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    DrawSlots(list, GetTransform()->LocalToWorldMatrix(), color, screen);
}

}  // namespace tw
