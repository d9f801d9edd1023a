#include "game/PatternPart.h"

#include "platform/clips/ClipAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace tw {

TW_REGISTER_TYPE(PatternPart) {
    type.Field("LogAnimation", &PatternPart::LogAnimation);
    type.Field("Progress", &PatternPart::Progress);
    type.Field("AnimationNameSuffix", &PatternPart::AnimationNameSuffix);
}

bool PatternPart::HasAnimation(const std::string& name) const {
    const tw::SkeletonAnimation* s = SkeletonAnimation.Get();
    return s && s->skeletonData && s->skeletonData->FindAnimation(name + AnimationNameSuffix);
}

void PatternPart::OnCreate() {
    SpriteRenderer = GetComponent<tw::SpriteRenderer>();
    SkeletonAnimation = GetComponent<tw::SkeletonAnimation>();
    tw::SkeletonAnimation* skeleton = SkeletonAnimation.Get();
    if (!skeleton) {
        GetTransform()->SetLocalScale({0, 0, 1});
        return;
    }
    skeleton->SetAnimationName("");
    skeleton->SetAlpha(0);
    // Every completion puts the figure back to its setup pose (the grown piece). The
    // completed animation still holds its last frame and is applied again in this
    // frame's LateUpdate, so a shrunk piece never shows grown.
    skeleton->GetAnimationState().Complete.Add(this, [this](int, const std::string&) {
        if (tw::SkeletonAnimation* s = SkeletonAnimation.Get()) s->SetToSetupPose();
    });
    // Checked once here, so a figure without the names is reported once, not per pen step.
    missingIn_ = !HasAnimation(AnimationInPrefix);
    missingOut_ = !HasAnimation(AnimationOutPrefix);
    for (const auto& [missing, prefix] :
         {std::pair{missingIn_, AnimationInPrefix}, {missingOut_, AnimationOutPrefix}}) {
        if (!missing) continue;
        const std::string figure =
            skeleton->skeletonData ? "'" + skeleton->skeletonData->GetName() + "'" : "(none)";
        Log::Error("PatternPart '" + GetName() + "': its figure " + figure + " has no animation '" +
                       prefix + AnimationNameSuffix +
                       "'; the part will appear and vanish without animating",
                   this);
    }
}

void PatternPart::PlayForwardAnimation() {
    Play(+1);
}

void PatternPart::PlayBackAnimation() {
    Play(-1);
}

void PatternPart::Play(int direction) {
    // Not a start: the part already went this way, or it never grew and cannot shrink (a
    // new stroke's pen reset reports the whole stroke as a slide back).
    if (direction == direction_ || (direction < 0 && direction_ == 0)) return;
    direction_ = direction;
    if (OnNeedToSoundAction) OnNeedToSoundAction();
    if (SkeletonAnimation) {
        StartSkeletonAnimation(direction > 0 ? AnimationInPrefix : AnimationOutPrefix);
    } else {
        StartClipAnimation(static_cast<float>(direction));
    }
}

void PatternPart::StartSkeletonAnimation(const std::string& name) {
    tw::SkeletonAnimation* skeleton = SkeletonAnimation.Get();
    const bool in = name == AnimationInPrefix;
    if (in) skeleton->SetAlpha(1);
    if (in ? missingIn_ : missingOut_) {
        // Without the animation the part still follows the pen: shown grown, or hidden.
        if (!in) skeleton->SetAlpha(0);
        return;
    }
    if (!namesMade_ || suffixOfNames_ != AnimationNameSuffix) {
        suffixOfNames_ = AnimationNameSuffix;
        inName_ = AnimationInPrefix + AnimationNameSuffix;
        outName_ = AnimationOutPrefix + AnimationNameSuffix;
        namesMade_ = true;
    }
    skeleton->SetAnimationName(in ? inName_ : outName_);
}

void PatternPart::StartClipAnimation(float speed) {
    ClipAnimation* clip = LogAnimation.Get();
    if (!clip) return;
    ClipState* state = clip->GetDefaultState();
    if (!state) return;
    state->speed = speed;
    clip->Play();
}

}  // namespace tw
