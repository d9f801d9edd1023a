/*
 * Runs the name animation by filling a storyboard with delayed scale animations, while a separate
 * looping timer plays the matching sounds. InitAnimation must come first, since it stores the
 * letters, the storyboard and the player that StartAnimation uses. Styles change the look by
 * overriding AnimationSequence or by re-pivoting the letters during preparation. Storyboard and
 * timer share only the step length, so stopping one leaves the other running.
 */
#include "game/LetterAnimationsBase.h"

#include <string>

#include "animation/DispatcherTimer.h"
#include "animation/DoubleAnimation.h"
#include "animation/Eases.h"
#include "animation/Storyboard.h"
#include "app/EntryPointBase.h"
#include "audio/MediaPlayerBase.h"
#include "audio/SoundNames.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(LetterAnimationsBase) {
    type.Field("AnimationIndex", &LetterAnimationsBase::AnimationIndex);
}

namespace {

Entity* FirstLetterObject(const std::vector<Ref<SpriteRenderer>>& letters) {
    for (const Ref<SpriteRenderer>& letter : letters) {
        if (letter) return letter->GetEntity();
    }
    return nullptr;
}

}  // namespace

void LetterAnimationsBase::InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                                         Ref<SpriteRenderer> mutedSprite) {
    LetterSprites.assign(letterSprites.begin(), letterSprites.end());
    _mutedSprite = std::move(mutedSprite);
    // The entry component's object is preferred as carrier; the first letter that exists is the
    // fallback. With neither, the storyboard stays null and StartAnimation takes its show-at-once
    // path.
    Entity* host = EntryPointBase::Current ? EntryPointBase::Current->GetEntity() : nullptr;
    if (!host) host = FirstLetterObject(LetterSprites);
    // A new storyboard for each run keeps children and Completed handlers of an earlier run out of
    // this one.
    AnimatingStoryboard = host ? host->AddComponent<Storyboard>() : nullptr;
    if (!AnimatingStoryboard) {
        Log::Error(
            "LetterAnimationsBase: neither an entry component nor a letter to carry the "
            "name animation; give the word its letter sprites",
            this);
    }
    _appMediaPlayer = EntryPointBase::MediaPlayer;
    if (!_appMediaPlayer) {
        Log::Warning("LetterAnimationsBase: there is no media player; the name appears silently",
                     this);
    }
}

void LetterAnimationsBase::StartAnimation(Action<> finishAction) {
    if (!AnimatingStoryboard) {
        // The word still has to appear: put every letter at its full size at once.
        Log::Error(
            "LetterAnimationsBase: StartAnimation without a storyboard (call "
            "InitAnimation first); the letters show at once",
            this);
        // Includes letter 0. The finish action then runs before StartAnimation returns, and no
        // sound timer is started.
        for (const Ref<SpriteRenderer>& letter : LetterSprites) {
            if (letter) letter->GetTransform()->SetLocalScale({1, 1, 1});
        }
        finishAction.Invoke();
        return;
    }
    const float step = LetterAnimationDuration * NextLetterAnimationStartCoef;
    // Start times follow the index, so a missing letter leaves its slot empty instead of pulling
    // later ones forward: with a step of 0.5 x 0.7 = 0.35 s, letter 1 starts at 0, letter 2 at
    // 0.35 and letter 3 at 0.7 s.
    for (size_t i = 1; i < LetterSprites.size(); ++i) {
        if (!LetterSprites[i]) continue;
        AnimationSequence(LetterSprites[i]->GetTransform(), static_cast<float>(i - 1) * step,
                          LetterAnimationDuration);
    }
    Storyboard* storyboard = AnimatingStoryboard.Get();
    // The action is captured by value because completion comes after this call has returned.
    storyboard->Completed += [finishAction](Storyboard*) { finishAction.Invoke(); };
    storyboard->Begin();
    StartSoundTimer();
}

void LetterAnimationsBase::StartSoundTimer() {
    const size_t n = LetterSprites.size();
    if (n < 2) return;
    // Two letters need only the immediate sound below, as just one letter is animated; the timer
    // serves letters 2 and up.
    if (n >= 3) {
        Entity* host = LetterSprites[0] ? LetterSprites[0]->GetEntity() : nullptr;
        if (!host) host = AnimatingStoryboard->GetEntity();
        auto* timer = host->AddComponent<DispatcherTimer>();
        timer->Interval =
            TimeSpan::FromSeconds(LetterAnimationDuration * NextLetterAnimationStartCoef);
        timer->IsLooped = true;
        timer->DestroyOnDisable = true;
        // The timer outlives this run when the style is reused: it keeps its own letters.
        auto counter = std::make_shared<size_t>(1);
        // The handler holds copies because a later InitAnimation overwrites LetterSprites and
        // _mutedSprite. The counter sits behind a shared pointer so that copies of the handler
        // advance the same count.
        Ref<LetterAnimationsBase> self = this;
        std::vector<Ref<SpriteRenderer>> letters = LetterSprites;
        Ref<SpriteRenderer> muted = _mutedSprite;
        timer->Tick += [self, counter, letters, muted, n](DispatcherTimer* sender) {
            if (self) self->PlayApearingSound(letters[*counter + 1], muted);
            *counter += 1;
            // Stops before the index can pass the end. For n = 4 the ticks play for letters 2 and
            // 3; the counter is then 3, which equals n - 1, and the timer is disabled.
            if (*counter >= n - 1) sender->SetEnabled(false);
        };
        timer->Begin();
    }
    // Sounds for the start at time 0, which the timer cannot cover because its first tick comes
    // one interval later.
    PlayLetterApearingSound(LetterSprites[0]);
}

void LetterAnimationsBase::Stop() {
    if (AnimatingStoryboard) AnimatingStoryboard->Stop();
}

// Missing entries are filtered out before the draw, so they neither get picked nor skew the odds.
// The caller must handle a null result.
Ref<LetterAnimationsBase> LetterAnimationsBase::PickOne(
    const std::vector<Ref<LetterAnimationsBase>>& styles, Random& random) {
    std::vector<LetterAnimationsBase*> usable;
    for (const Ref<LetterAnimationsBase>& style : styles) {
        if (style) usable.push_back(style.Get());
    }
    if (usable.empty()) {
        Log::Error(
            "LetterAnimationsBase: the list of name animation styles is empty; the name "
            "shows without animation (add the NameAnimations/LetterAnimation assets)");
        return nullptr;
    }
    return usable[static_cast<size_t>(random.Range(0, static_cast<int>(usable.size())))];
}

void LetterAnimationsBase::AnimationSequence(Transform* itemTransform, float beginTime,
                                             float duration) {
    Ref<Transform> item = itemTransform;
    // Two animations with the same start share one scale: each reads the current value and
    // replaces only its own axis, so neither undoes the other. The transform is checked at every
    // tick because the letter may be gone by then.
    Add(ElasticGrowth(0.1f, duration,
                      [item](float v) {
                          if (!item) return;
                          const Vector3 s = item->GetLocalScale();
                          item->SetLocalScale({s.x, v, 0});
                      }),
        beginTime);
    Add(ElasticGrowth(0.3f, duration,
                      [item](float v) {
                          if (!item) return;
                          const Vector3 s = item->GetLocalScale();
                          item->SetLocalScale({v, s.y, 0});
                      }),
        beginTime);
}

std::shared_ptr<DoubleAnimation> LetterAnimationsBase::ElasticGrowth(
    float from, float duration, std::function<void(float)> apply) {
    auto growth = std::make_shared<DoubleAnimation>();
    growth->From = from;
    growth->To = 1.0f;
    growth->Duration = TimeSpan::FromSeconds(duration);
    growth->SetEasingFunction(MakeEase<ElasticEase>(EasingMode::EaseOut));
    growth->Tick += std::move(apply);
    return growth;
}

void LetterAnimationsBase::Add(std::shared_ptr<SimpleAnimationBase> animation, float beginTime) {
    if (!AnimatingStoryboard) return;
    // The delay is stored negated: a start 0.35 s into the run becomes a BeginTime of -0.35 s.
    animation->BeginTime = TimeSpan::FromSeconds(-static_cast<double>(beginTime));
    AnimatingStoryboard->Children.push_back(std::move(animation));
}

// Relies on LetterSprites, so a style calls it after the base's InitAnimation. Letters without a
// sprite are left alone.
void LetterAnimationsBase::RepivotLetters(Vector2 pivot) {
    for (const Ref<SpriteRenderer>& letter : LetterSprites) {
        if (!letter || !letter->sprite) continue;
        const Sprite* old = letter->sprite.Get();
        Sprite* made =
            Sprite::Create(old->GetTexture(), old->GetRect(), pivot, 100.0f, old->GetName());
        // Centre of the sprite's box from its pivot, before and after.
        const Vector2 before =
            Vector2::Scale(Vector2{0.5f, 0.5f} - old->GetPivot(), old->GetSize());
        // Uses the new sprite's own size, so the centre also holds if 100 pixels per unit changes
        // the size. Example: a 2 x 4 sprite going from a centre to a bottom-centre pivot has
        // before (0, 0) and after (0, 2), so at scale 1 it moves down by 2.
        const Vector2 after = Vector2::Scale(Vector2{0.5f, 0.5f} - pivot, made->GetSize());
        Transform* t = letter->GetTransform();
        // A letter the word controller hid (scale 0) will show at scale 1.
        Vector3 shown = t->GetLocalScale();
        // With a scale of 0 the shift would vanish, and the letter would appear displaced once
        // grown.
        if (shown.x == 0) shown.x = 1;
        if (shown.y == 0) shown.y = 1;
        const Vector3 shift{(before.x - after.x) * shown.x, (before.y - after.y) * shown.y, 0};
        // The shift is measured along the letter's own axes, so it is rotated before being added
        // to the position in the parent's space.
        t->SetLocalPosition(t->GetLocalPosition() + t->GetLocalRotation() * shift);
        letter->sprite = made;
    }
}

void LetterAnimationsBase::PlayLetterApearingSound(const Ref<SpriteRenderer>& checkSprite) {
    PlayApearingSound(checkSprite, _mutedSprite);
}

void LetterAnimationsBase::PlayApearingSound(const Ref<SpriteRenderer>& checkSprite,
                                             const Ref<SpriteRenderer>& mutedSprite) {
    // The first test keeps a run without a muted sprite audible: otherwise a missing letter would
    // compare equal to the null muted sprite and lose its sound.
    if (mutedSprite && checkSprite == mutedSprite) return;
    if (!_appMediaPlayer) return;
    _appMediaPlayer->PlaySound(SoundNames::NameAppearingSound(AnimationIndex));
}

}  // namespace tw
