/*
 * Lays a name out as a row of letter sprites, then runs its appearance in stages. InitWord
 * computes the places, hides the letters after the first and prepares the name animation.
 * StartAnimation waits in a routine and then starts a fade whose completion starts the name
 * animation, which is handed the stored finish action. Two storyboards are tracked separately: the
 * controller's own fade or slide, and this word's run of the shared name animation. PlaceClearOf
 * belongs before InitWord, because the centre InitWord returns would be out of date after a later
 * move.
 */
#include "game/WordController.h"

#include <algorithm>
#include <string>

#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "game/LetterAnimationsBase.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace tw {

TW_REGISTER_TYPE(WordController) {
    type.Field("MutedSprite", &WordController::MutedSprite);
    type.Field("LetterSprites", &WordController::LetterSprites);
    type.Field("MovingPart", &WordController::MovingPart);
    type.Field("LetterAnimation", &WordController::LetterAnimation);
}

// Parks the moving part at x 20 and makes the first letter transparent, so it stays unseen until
// the fade raises its alpha.
void WordController::OnCreate() {
    if (MovingPart) {
        const Vector3 p = MovingPart->GetPosition();
        MovingPart->SetPosition({MovingStartX, p.y, p.z});
    }
    if (!LetterSprites.empty() && LetterSprites[0]) LetterSprites[0]->color.a = 0.0f;
}

void WordController::OnDestroy() {
    // The name animation runs on the entry object, which outlives the word.
    StopAnimations();
}

float WordController::ClearY(float letterBottom, float letterTop, float viewBottom,
                             float viewTop, float height, float margin) {
    // Room for the word plus a margin on both sides. With height 1 and margin 0.15 the need is
    // 1.3: a letter bottom at -1 over a view bottom at -4 leaves 3, so the word is centred in that
    // gap at -2.5. If neither gap is enough, the result is -4 + 0.15 + 0.5 = -3.35, which may
    // overlap the letter.
    const float need = height + 2 * margin;
    if (letterBottom - viewBottom >= need) return (letterBottom + viewBottom) * 0.5f;
    if (viewTop - letterTop >= need) return (letterTop + viewTop) * 0.5f;
    return viewBottom + margin + height * 0.5f;
}

// Uses the tallest sprite as the word's height. ClearY gives a y for the letters' middle, not for
// the transform, so the distance between the two is subtracted: a middle 0.3 above the transform
// and a y of -2.5 put the transform at -2.8.
float WordController::PlaceClearOf(const Bounds& letter, float viewBottom, float viewTop) {
    float height = 0;
    for (const Ref<SpriteRenderer>& sprite : LetterSprites) {
        if (sprite && sprite->sprite) height = std::max(height, sprite->GetBounds().size.y);
    }
    // The word centres on its first letter's middle.
    const float offset =
        !LetterSprites.empty() && LetterSprites[0] && LetterSprites[0]->sprite
            ? LetterSprites[0]->GetBounds().center.y - GetTransform()->GetPosition().y
            : 0.0f;
    const float y = ClearY(letter.Min().y, letter.Max().y, viewBottom, viewTop, height, 0.15f);
    const Vector3 p = GetTransform()->GetPosition();
    GetTransform()->SetPosition({p.x, y - offset, p.z});
    return y;
}

// An index past the end or an unset slot counts as width 0, so InitWord can ask for letter 1 of a
// one-letter name.
float WordController::BoundsWidth(size_t index) const {
    if (index >= LetterSprites.size() || !LetterSprites[index]) return 0.0f;
    return LetterSprites[index]->GetBounds().size.x;
}

Vector3 WordController::InitWord(Action<> finishAction) {
    // A second layout replaces the first one's run.
    if (_nameStoryboard) _nameStoryboard->Stop();
    // Stored ahead of the early return, so StartNameAnimation has it even when the layout is
    // abandoned.
    _finishAction = std::move(finishAction);
    const size_t n = LetterSprites.size();
    if (n == 0 || !LetterSprites[0]) {
        Log::Error(
            "WordController: LetterSprites[0], the name's first letter, is not set; the "
            "word cannot be laid out",
            this);
        return GetTransform()->GetPosition();
    }
    for (size_t i = 1; i < n; ++i) {
        if (!LetterSprites[i]) {
            Log::Error("WordController: LetterSprites[" + std::to_string(i) +
                           "] is not set; it stands as a space",
                       this);
        }
    }
    if (n == 1) Log::Warning("WordController: the name has one letter; nothing follows it", this);

    const float w0 = BoundsWidth(0);
    const float w1 = BoundsWidth(1);
    const Vector3 first = LetterSprites[0]->GetTransform()->GetPosition();
    // From the first letter's own place, so a word away from x = 0 still lines up.
    _movingFinishX = first.x + w0 / 2 + w1 / 2 + SpaceWidth;
    _movingFinishY = first.y;
    if (MovingPart) {
        const Vector3 p = MovingPart->GetPosition();
        MovingPart->SetPosition({p.x, MovingStartY, p.z});
    } else if (n > 1) {
        Log::Error("WordController: MovingPart is not set; the letters are placed one by one",
                   this);
    }

    // Letters 2 .. n - 1 follow their predecessors; an unset slot keeps its place in the row.
    float prevX = MovingPart ? MovingPart->GetPosition().x : _movingFinishX;
    // An unset second slot is measured from the place it would have had, so the third letter still
    // finds its spot.
    if (n > 1 && LetterSprites[1]) prevX = LetterSprites[1]->GetTransform()->GetPosition().x;
    float prevW = w1;
    for (size_t i = 2; i < n; ++i) {
        const float w = BoundsWidth(i);
        // From a letter at x 20 and 1 wide, a space lands at 20.75; a letter 0.6 wide after it
        // lands at 20.75 + 0 + 0.3 + 0.25 = 21.3.
        const float x = prevX + prevW / 2 + w / 2 + SpaceWidth;
        if (LetterSprites[i]) {
            Transform* t = LetterSprites[i]->GetTransform();
            const Vector3 p = t->GetPosition();
            t->SetPosition({x, p.y, p.z});
        }
        prevX = x;
        prevW = w;
    }

    if (MovingPart) {
        // The later letters were spaced relative to the second one first; this single move then
        // carries them all to their final place.
        MovingPart->SetPosition({_movingFinishX, _movingFinishY, 0});
    } else if (n > 1) {
        // Without the moving part, shift the row so its second letter stands where it would.
        const float dx =
            _movingFinishX -
            (LetterSprites[1] ? LetterSprites[1]->GetTransform()->GetPosition().x : _movingFinishX);
        // With slot 1 unset dx is 0, since the row was already built from _movingFinishX.
        for (size_t i = 1; i < n; ++i) {
            if (!LetterSprites[i]) continue;
            Transform* t = LetterSprites[i]->GetTransform();
            const Vector3 p = t->GetPosition();
            t->SetPosition({p.x + dx, _movingFinishY, p.z});
        }
    }

    // Measures the widths again, so it must run before the letters are scaled to zero below.
    CentrificateWord(w0);

    for (size_t i = 1; i < n; ++i) {
        if (LetterSprites[i]) LetterSprites[i]->GetTransform()->SetLocalScale({0, 0, 0});
    }
    if (LetterAnimation) {
        LetterAnimation->InitAnimation(LetterSprites, MutedSprite);
        // Kept to recognise this word's run later: the animation object is shared, and another
        // word's InitAnimation may put a different storyboard there.
        _nameStoryboard = LetterAnimation->AnimatingStoryboard;
    } else {
        Log::Error(
            "WordController: no name animation is set (LetterAnimation); the name will "
            "show at once",
            this);
    }
    return LetterSprites[0]->GetBounds().center;
}

void WordController::CentrificateWord(float w0) {
    // The whole row: every slot's width and every gap, spaces included, so a spaced
    // name is centred as well as the others.
    _totalWidth = 0.0f;
    for (size_t i = 0; i < LetterSprites.size(); ++i)
        _totalWidth += BoundsWidth(i);
    if (LetterSprites.size() > 1)
        _totalWidth += SpaceWidth * static_cast<float>(LetterSprites.size() - 1);
    Transform* t = GetTransform();
    const Vector3 p = t->GetPosition();
    // Widths 2, 1 and 1 with two gaps total 4.5, so the word moves left by 2.25 - 1 = 1.25. The
    // row's middle then stands where the first letter's centre was.
    t->SetPosition({p.x - (_totalWidth / 2 - w0 / 2), p.y, p.z});
}

std::vector<Ref<SkeletonAnimation>> WordController::FindSkeletonAnimations(const Entity* root) {
    std::vector<Ref<SkeletonAnimation>> out;
    if (!root) return out;
    for (SkeletonAnimation* s : root->GetComponentsInChildren<SkeletonAnimation>(true))
        out.push_back(s);
    return out;
}

void WordController::StartAnimation(float delay, Ref<Material> patternsMaterial,
                                    std::vector<Ref<SkeletonAnimation>> skeletonAnimations) {
    // A repeated call cancels a start still waiting, so just the latest one reaches the fade.
    StopRoutine(_delayedStart);
    _delayedStart = StartRoutine(
        DelayedStart(delay, std::move(patternsMaterial), std::move(skeletonAnimations)));
}

// Parameters are taken by value because the coroutine keeps them across the wait, after
// StartAnimation has returned.
Routine WordController::DelayedStart(float delay, Ref<Material> patternsMaterial,
                                     std::vector<Ref<SkeletonAnimation>> skeletonAnimations) {
    co_await WaitSeconds{delay};
    StartFirstLetterApearing(std::move(patternsMaterial), std::move(skeletonAnimations));
}

void WordController::StartFirstLetterApearing(
    Ref<Material> patternsMaterial, std::vector<Ref<SkeletonAnimation>> skeletonAnimations) {
    Ref<SpriteRenderer> first = LetterSprites.empty() ? Ref<SpriteRenderer>() : LetterSprites[0];
    auto fade = std::make_shared<DoubleAnimation>();
    fade->From = 0.0f;
    fade->To = 1.0f;
    fade->Duration = TimeSpan::FromSeconds(FirstLetterApearingTime);
    // The handler outlives this method, so it holds its own copies and tests them on each tick. At
    // v = 0.25 the letter has alpha 0.25 and the pattern 0.75.
    fade->Tick += [first, patternsMaterial, skeletonAnimations](float v) {
        if (first) first->color.a = v;
        if (patternsMaterial) patternsMaterial->color.a = 1 - v;
        for (const Ref<SkeletonAnimation>& s : skeletonAnimations) {
            if (s) s->SetAlpha(1 - v);
        }
    };
    Storyboard* storyboard = ReplaceStoryboard();
    storyboard->Children.push_back(fade);
    Ref<WordController> self = this;
    // This is the only link from the fade to the name animation; a fade replaced by HideText does
    // not complete, so the name animation is not started from it.
    storyboard->Completed += [self](Storyboard*) {
        if (self) self->StartNameAnimation();
    };
    storyboard->Begin();
}

void WordController::StartNameAnimation() {
    // Matching storyboards mean the shared animation is still prepared for this word. Otherwise
    // starting it would animate another word's letters, so the name is shown directly instead.
    if (LetterAnimation && LetterAnimation->AnimatingStoryboard == _nameStoryboard) {
        LetterAnimation->StartAnimation(_finishAction);
        return;
    }
    if (LetterAnimation) {
        Log::Warning(
            "WordController: the name animation was started for another word since; "
            "this name shows at once",
            this);
    }
    // Undoes the zero scale set by InitWord, without which these letters would stay invisible.
    for (size_t i = 1; i < LetterSprites.size(); ++i) {
        if (LetterSprites[i]) LetterSprites[i]->GetTransform()->SetLocalScale({1, 1, 1});
    }
    _finishAction.Invoke();
}

// Rewrites only y on each tick, leaving x and z as they are. A pending start and the name
// animation are not stopped here; StopAnimations does that.
void WordController::HideText() {
    Ref<Transform> t = GetTransform();
    auto slide = std::make_shared<DoubleAnimation>();
    slide->From = t->GetPosition().y;
    slide->To = HiddenY;
    slide->Duration = TimeSpan::FromSeconds(TextHidingTime);
    slide->Tick += [t](float v) {
        if (!t) return;
        const Vector3 p = t->GetPosition();
        t->SetPosition({p.x, v, p.z});
    };
    Storyboard* storyboard = ReplaceStoryboard();
    storyboard->Children.push_back(slide);
    storyboard->Begin();
}

// Returns an empty storyboard that has not begun: the caller adds children and handlers, then
// calls Begin. Holding one at a time keeps the fade and the slide from running together.
Storyboard* WordController::ReplaceStoryboard() {
    if (_animatingStoryboard) {
        // Destroyed at the frame's end: switched off now so it neither ticks nor completes.
        _animatingStoryboard->IsEnabled = false;
        Destroy(_animatingStoryboard.Get());
    }
    Storyboard* storyboard = GetEntity()->AddComponent<Storyboard>();
    _animatingStoryboard = storyboard;
    return storyboard;
}

// Clears each reference after stopping it, so a second call, such as the one from OnDestroy, finds
// nothing left to stop.
void WordController::StopAnimations() {
    if (_animatingStoryboard) _animatingStoryboard->Stop();
    _animatingStoryboard = nullptr;
    StopRoutine(_delayedStart);
    _delayedStart = {};
    if (_nameStoryboard) _nameStoryboard->Stop();
    _nameStoryboard = nullptr;
}

}  // namespace tw
