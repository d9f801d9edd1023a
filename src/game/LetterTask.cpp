/*
 * Drives one letter from its first stroke to its spoken name as a chain of callbacks. InitTask
 * wires the pen and leads to InitCurrentCurve; the pen's near-end action calls InitNextCurve,
 * which sets up the next stroke or, after the last, starts the shrink, the word and finally
 * ShowAnimalAnimation. Update runs beside this chain and switches the hint and the markers by the
 * pen's T while _showHintPoints is set. InitPattern has to come before InitTask, because it resets
 * the stroke index and picks the media player. The storyboards are kept in members so that StopAll
 * can reach them.
 */
#include "game/LetterTask.h"

#include <algorithm>
#include <cctype>

#include "animation/DoubleAnimation.h"
#include "animation/Eases.h"
#include "animation/Storyboard.h"
#include "animation/Vector3Animation.h"
#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "audio/MediaPlayer.h"
#include "audio/SoundNames.h"
#include "game/BezierCurve.h"
#include "game/CurveHint.h"
#include "game/DefaultGameTasksManager.h"
#include "game/DragablePoint.h"
#include "game/EasyTracing.h"
#include "game/PatternPart.h"
#include "game/StrokeDemonstration.h"
#include "game/WordController.h"
#include "game/WritingPattern.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "promotion/INativePlugin.h"
#include "ui/AppLocalizer.h"

namespace tw {

namespace {

// A linear 3-vector animation handing each value to `apply`.
template <class F>
std::shared_ptr<Vector3Animation> Tween(Vector3 from, Vector3 to, float seconds, F apply) {
    auto a = std::make_shared<Vector3Animation>();
    a->From = from;
    a->To = to;
    a->Duration = TimeSpan::FromSeconds(seconds);
    a->Tick += std::move(apply);
    return a;
}

}  // namespace

TW_REGISTER_TYPE(LetterTask) {
    type.Field("LetterSprite", &LetterTask::LetterSprite);
    type.Field("BackgroundSprite", &LetterTask::BackgroundSprite);
    type.Field("NextAnimalPreview", &LetterTask::NextAnimalPreview);
    type.Field("Curves", &LetterTask::Curves);
    type.Field("WritingPatterns", &LetterTask::WritingPatterns);
    type.Field("WordController", &LetterTask::WordController);
    type.Field("SFXSoundsCount", &LetterTask::SFXSoundsCount);
}

std::string LetterTask::SoundLetterOf(std::string_view name) {
    // A number is traced on the meadow, to the capital A's tracing sounds.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) return "A";
    // An empty name passes through as an empty string, since substr(0, 1) accepts it.
    return std::string(name.substr(0, 1));
}

std::string LetterTask::LetterName() const {
    if (!_currentPatternName.empty()) return _currentPatternName.substr(0, 1);
    return GetEntity() ? GetEntity()->GetName() : std::string("?");
}

void LetterTask::Fail(const std::string& field, const std::string& what) const {
    Log::Error("LetterTask " + LetterName() + ": " + field + " " + what, this);
}

// Only an unusable stroke list stops the letter: an empty list or a missing entry returns false,
// because InitCurrentCurve uses the curve without testing it. The other faults are logged and the
// result stays true, as the later code tests those references or goes through PatternAt.
bool LetterTask::CheckDesignerData() {
    if (Curves.empty()) {
        Fail("Curves", "is empty: the letter has no stroke to trace");
        return false;
    }
    for (size_t i = 0; i < Curves.size(); ++i) {
        if (!Curves[i]) {
            Fail("Curves",
                 "entry " + std::to_string(i) + " is missing: the letter cannot be traced");
            return false;
        }
    }
    if (Curves.size() != WritingPatterns.size()) {
        Fail("WritingPatterns", "has " + std::to_string(WritingPatterns.size()) + " entries for " +
                                    std::to_string(Curves.size()) +
                                    " curves; strokes without a pattern grow nothing");
    }
    if (!LetterSprite) Fail("LetterSprite", "is missing: the letter's picture will not show");
    if (!WordController) Fail("WordController", "is missing: the name will not be spelled");
    return true;
}

void LetterTask::InitPattern(DefaultGameTasksManager* tasksManager) {
    _showHintPoints = false;
    IndexCurrentCurve = 0;
    // This player is the fallback; an Application with a player of its own takes precedence.
    _appMediaPlayer = EntryPointBase::MediaPlayer;
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get())) {
        if (app->AppMediaPlayer) _appMediaPlayer = app->AppMediaPlayer;
    }
    _tasksManager = tasksManager;
    if (!tasksManager)
        Log::Warning(
            "LetterTask " + LetterName() + ": no task manager; the default voice-overs are used",
            this);
    SetCurvesActive(nullptr);
}

void LetterTask::InitTask(DragablePoint* draggablePoint, CurveHint* curveHint,
                          std::string patternName, bool animateScaling,
                          Material* patternsMaterial) {
    _curveHint = curveHint;
    _dragablePoint = draggablePoint;
    _currentPatternName = std::move(patternName);
    _patternMaterialReference = patternsMaterial;
    _completed = false;
    // Update starts the dots only while the hint is enabled, so switching it off here holds them
    // back until the first stroke's marker fade has ended or been cut short.
    if (_curveHint) _curveHint->Enabled = false;
    if (!_dragablePoint) {
        Fail("InitTask", "was given no pen: the letter cannot be traced");
        return;
    }
    if (!CheckDesignerData()) {
        SetPenActive(false);
        return;
    }

    // The player may be of another kind than MediaPlayer. The cast then gives null, no effect data
    // is set and the pattern parts ask for their tracing sounds without effect, while the tracing
    // goes on.
    if (auto* player = dynamic_cast<MediaPlayer*>(_appMediaPlayer.get()))
        player->SetSFXData(SoundLetterOf(_currentPatternName), SFXSoundsCount);

    _patternSkeletoneAnimations.clear();
    // All pattern parts share this one material, which later goes to the word controller too.
    // Copying the given material keeps it apart from the one the caller holds; without one, a
    // white material takes its place.
    _cashedPatternMaterial = patternsMaterial ? Material::Copy(*patternsMaterial)
                                              : Material::Create(Color::White(), "Pattern");
    for (const Ref<WritingPattern>& pattern : WritingPatterns) {
        if (!pattern) continue;
        for (const Ref<PatternPart>& part : pattern->PatternParts) {
            if (!part) continue;
            if (part->SkeletonAnimation)
                _patternSkeletoneAnimations.push_back(part->SkeletonAnimation);
            if (part->SpriteRenderer) part->SpriteRenderer->material = _cashedPatternMaterial;
            part->OnNeedToSoundAction.Add(this, [this] {
                if (auto* player = dynamic_cast<MediaPlayer*>(_appMediaPlayer.get()))
                    player->PlayTracingSound();
            });
        }
    }

    _dragablePoint->PositionChangeAction = [self = Ref<LetterTask>(this)](
                                               float prevT, float t, Vector3 target, Vector3 prev) {
        if (self) self->OnPenMoved(prevT, t, target, prev);
    };

    // With the animation, the first stroke is set up only in the completion callback, so nothing
    // can be traced while the letter still grows. The other branch sets the same scale of 1.5 at
    // once, so both ways trace at equal size.
    if (animateScaling) {
        ShowScaleAnimation(
            true, [this] { InitCurrentCurve(); }, static_cast<float>(UpScaleDuration));
    } else {
        GetTransform()->SetLocalScale(_letterUpScaleVector);
        InitCurrentCurve();
    }
}

void LetterTask::OnPenMoved(float prevT, float t, Vector3 targetPos, Vector3 prevPos) {
    if (WritingPattern* pattern = PatternAt(IndexCurrentCurve))
        pattern->OnPositionChange(prevT, t, targetPos, prevPos);
}

// The range is tested because CheckDesignerData lets the counts differ: with 3 curves and 2
// patterns, index 2 gives null and the stroke is traced without anything growing.
WritingPattern* LetterTask::PatternAt(int index) const {
    return index >= 0 && index < static_cast<int>(WritingPatterns.size())
               ? WritingPatterns[static_cast<size_t>(index)].Get()
               : nullptr;
}

// Sets up the stroke at IndexCurrentCurve, which must be below Curves.size(). It runs once per
// stroke, so whatever belongs to a single stroke is reset here: the failed tries, the answer to a
// wrong try, the markers, the hint's dot count and the pen's curve.
void LetterTask::InitCurrentCurve() {
    if (WritingPattern* pattern = PatternAt(IndexCurrentCurve))
        pattern->SwitchCursorAnimation(true);
    SetPenActive(true);
    _currentCurve = Curves[static_cast<size_t>(IndexCurrentCurve)];
    SetCurvesActive(_currentCurve.Get());
    if (_currentCurve->PointSprites.size() < 2)
        Fail("Curves", "entry " + std::to_string(IndexCurrentCurve) +
                           " has fewer than two markers; the stroke shows without them");
    // The pen rests on the start marker: the marker goes over it so its number shows.
    const SpriteRenderer* penView =
        _dragablePoint->View
            ? _dragablePoint->View->GetEntity()->GetComponentInChildren<SpriteRenderer>(true)
            : nullptr;
    // Taking the larger value leaves a marker that is already above the pen where it is. With the
    // pen at order 10, a marker at 4 moves to 11 and one at 20 stays at 20.
    if (!_currentCurve->PointSprites.empty() && _currentCurve->PointSprites[0] && penView)
        _currentCurve->PointSprites[0]->sortingOrder =
            std::max(_currentCurve->PointSprites[0]->sortingOrder, penView->sortingOrder + 1);
    _failedTries = 0;
    _answering = false;
    if (Demonstration) Demonstration->Stop();
    // Only the first stroke asks for a demonstration by itself; later strokes start with the
    // request cleared and get one through failed tries.
    _demonstrateWhenReady = IndexCurrentCurve == 0 && Demonstration;
    SetMarkers(0, 0);
    ShowCurvePointsAnimation();
    // The dots follow the stroke's length: 10 units give about 23, while 100 units would give
    // about 230 and are held to 200.
    if (_curveHint)
        _curveHint->CountHintPoints = std::clamp(
            Mathf::SaturatingInt(_currentCurve->length() * HintCountCoef), 0, MaxHintPoints);
    // The parents' easy-tracing switch, read per stroke so a change shows at the next one.
    EasyTracing::ApplyTo(*_dragablePoint);
    _dragablePoint->Init(_currentCurve.Get());
    _dragablePoint->NearlyEndAction = [self = Ref<LetterTask>(this)] {
        if (self) self->InitNextCurve();
    };
    _dragablePoint->WrongTryAction = [self = Ref<LetterTask>(this)] {
        if (self) self->OnWrongTry();
    };
    _dragablePoint->IsListenPointers = true;
    // This flag lets Update and OnWrongTry act, so it is raised once the curve, the markers and
    // the pen are set.
    _showHintPoints = true;
}

void LetterTask::OnWrongTry() {
    if (!_showHintPoints || !_dragablePoint) return;
    if (_appMediaPlayer) _appMediaPlayer->PlaySound(TryAgainSound, false);
    ++_failedTries;
    if (_failedTries % 2 == 0 && Demonstration) _demonstrateWhenReady = true;
    _answering = true;
    // The pen's place at the failure is the starting point from which UpdateHelp tells sliding
    // back from being pushed on.
    _answerFrom = _dragablePoint->T;
}

// Update calls this before it reads _answering, so an answer that ends in this frame already
// counts in the same frame's choice between showing and stopping the dots.
void LetterTask::UpdateHelp(float t) {
    if (_answering) {
        // The lowest T is followed downwards, so a new push is measured from where the pen turned
        // round. After a failure at 0.5 and a slide back to 0.2, a T of 0.202 is above 0.201 and
        // ends the answer.
        _answerFrom = std::min(_answerFrom, t);
        // Back at the start the usual hint goes on; pushed on again, the child is trying.
        if (t < HintThreshold || t > _answerFrom + HintThreshold) _answering = false;
    }
    CurveHint* hint = _curveHint.Get();
    // An enabled hint tells that the marker fade is over, so the demonstration does not start over
    // half-shown markers. Without a hint, the pen resting at the start is enough. The request is
    // cleared first, so each one is shown once.
    if (_demonstrateWhenReady && t < HintThreshold && (!hint || hint->Enabled)) {
        _demonstrateWhenReady = false;
        Demonstration->Show(_currentCurve.Get());
    }
}

void LetterTask::SetMarkers(float alpha0, float alpha1) {
    if (!_currentCurve) return;
    const auto& sprites = _currentCurve->PointSprites;
    // A stroke may have fewer than two markers or an empty entry, so each is tested separately and
    // the other one still fades.
    if (sprites.size() > 0 && sprites[0]) sprites[0]->color = Color(1, 1, 1, alpha0);
    if (sprites.size() > 1 && sprites[1]) sprites[1]->color = Color(1, 1, 1, alpha1);
}

void LetterTask::ShowCurvePointsAnimation() {
    if (!_curvesStoryboard) _curvesStoryboard = GetEntity()->AddComponent<Storyboard>();
    auto fade = std::make_shared<DoubleAnimation>();
    fade->From = 0.0f;
    fade->To = 2.0f;
    fade->Duration = TimeSpan::FromSeconds(CurvePointsAnimationDuration);
    Ref<LetterTask> self = this;
    // One value running from 0 to 2 drives both markers. At 0.6 marker 0 has alpha 0.6 and marker
    // 1 has 0; at 1.5 marker 0 is full and marker 1 has 0.5.
    fade->Tick += [self](float v) {
        if (self) self->SetMarkers(std::clamp(v, 0.0f, 1.0f), std::clamp(v - 1, 0.0f, 1.0f));
    };
    _curvesStoryboard->Children.push_back(fade);
    _curvesStoryboard->Completed += [self](Storyboard*) {
        if (!self) return;
        // Clearing the reference marks the fade as over: SwitchCurvePoints then has nothing to cut
        // short, and the next stroke adds a fresh storyboard.
        self->_curvesStoryboard = nullptr;
        if (self->_curveHint) self->_curveHint->Enabled = true;
    };
    _curvesStoryboard->Begin();
}

void LetterTask::SwitchCurvePoints(bool hide) {
    // A pen that moves early cuts the fade short. The fade's closing steps are done here instead:
    // the reference is dropped and the hint enabled, so that Update can start the dots when the
    // pen is back at the start.
    if (_curvesStoryboard) {
        _curvesStoryboard->Stop();
        _curvesStoryboard = nullptr;
        if (_curveHint) _curveHint->Enabled = true;
    }
    const float a = hide ? 0.0f : 1.0f;
    SetMarkers(a, a);
}

void LetterTask::Update() {
    if (!_dragablePoint || !_currentCurve || !_showHintPoints) return;
    CurveHint* hint = _curveHint.Get();
    const float t = _dragablePoint->T;
    UpdateHelp(t);
    // During an answer this branch is taken although the pen is away from the start, which keeps
    // the dots from being stopped below. At exactly 0.001 with no answer running, neither branch
    // applies and the dots stay as they are.
    if (t < HintThreshold || _answering) {
        if (hint && !hint->IsLunched && hint->Enabled) {
            hint->ShowHint(Curves[static_cast<size_t>(IndexCurrentCurve)].Get());
            SwitchCurvePoints(false);
        }
    } else if (t > HintThreshold) {
        if (hint && hint->IsLunched) hint->StopHint();
        SwitchCurvePoints(true);
    }
}

void LetterTask::InitNextCurve() {
    // A pen resting at the end keeps reporting it; the letter ends once.
    if (IndexCurrentCurve >= static_cast<int>(Curves.size())) return;
    if (WritingPattern* pattern = PatternAt(IndexCurrentCurve))
        pattern->SwitchCursorAnimation(true);
    // After the last stroke the index equals Curves.size(), which the test at the top relies on:
    // with 3 strokes it ends at 3, and a further report from the pen returns there.
    IndexCurrentCurve += 1;
    if (IndexCurrentCurve < static_cast<int>(Curves.size())) {
        InitCurrentCurve();
        return;
    }
    // The tracing is over from here. With this flag cleared, Update and OnWrongTry return at once,
    // so neither can bring back the dots or ask for a demonstration while the letter shrinks.
    _showHintPoints = false;
    _answering = false;
    _demonstrateWhenReady = false;
    if (Demonstration) Demonstration->Stop();
    if (_curveHint && _curveHint->IsLunched) _curveHint->StopHint();
    if (_dragablePoint) _dragablePoint->IsListenPointers = false;
    SetPenActive(false);
    SetCurvesActive(nullptr);
    ShowScaleAnimation(
        false, [this] { ShowWordAnimation(); }, DownScaleDuration);
}

// One scaling runs at a time, and an earlier one is stopped first. The start value is read from
// the transform, so the new scaling goes on from the present size without a jump.
void LetterTask::ShowScaleAnimation(bool upScale, Action<> resultAction, float duration) {
    if (_scaleStoryboard) _scaleStoryboard->Stop();
    Storyboard* storyboard = GetEntity()->AddComponent<Storyboard>();
    _scaleStoryboard = storyboard;
    Ref<Transform> t = GetTransform();
    auto scale = Tween(t->GetLocalScale(), upScale ? _letterUpScaleVector : Vector3{1, 1, 1},
                       duration, [t](Vector3 v) {
                           if (t) t->SetLocalScale(v);
                       });
    // BackEase with EaseOut overshoots the target a little and settles back on it, so the letter
    // is briefly larger than 1.5 as it grows. The shrink has no such swing.
    if (upScale) scale->SetEasingFunction(MakeEase<BackEase>(EasingMode::EaseOut));
    storyboard->Children.push_back(scale);
    storyboard->Completed += [self = Ref<LetterTask>(this), resultAction](Storyboard*) {
        if (!self) return;
        // The reference is cleared before the callback, so a scaling begun inside the callback
        // would keep its own.
        self->_scaleStoryboard = nullptr;
        resultAction.Invoke();
    };
    storyboard->Begin();
}

void LetterTask::ShowWordAnimation() {
    SetCurvesActive(nullptr);
    SetPenActive(false);
    if (!WordController) {
        ShowAnimalAnimation();
        return;
    }
    // The name is spelled clear of the letter's strokes, not across its middle.
    if (const Camera* camera = Camera::Main(); camera && LetterSprite && LetterSprite->sprite) {
        const float y = camera->GetTransform()->GetPosition().y;
        // The two numbers are the lower and upper edge of the view: a camera at y = 0 with
        // orthographicSize 5 gives -5 and 5. This is done before InitWord, whose returned position
        // is the target of the strokes' flight.
        WordController->PlaceClearOf(LetterSprite->GetBounds(), y - camera->orthographicSize,
                                     y + camera->orthographicSize);
    }
    Ref<LetterTask> self = this;
    const Vector3 targetPos = WordController->InitWord([self] {
        if (self) self->ShowAnimalAnimation();
    });
    // AddCurveToLetterAnimation appends to this storyboard, so it has to exist before the loop,
    // and it begins only after every pattern's move and scale are in.
    _wordStoryboard = GetEntity()->AddComponent<Storyboard>();
    for (const Ref<WritingPattern>& pattern : WritingPatterns) {
        if (pattern) AddCurveToLetterAnimation(pattern->GetTransform(), targetPos);
    }
    _wordStoryboard->Completed += [self](Storyboard*) {
        if (self) self->_wordStoryboard = nullptr;
    };
    _wordStoryboard->Begin();
    WordController->StartAnimation(1.0f, _cashedPatternMaterial, _patternSkeletoneAnimations);
}

void LetterTask::AddCurveToLetterAnimation(Transform* itemTransform, Vector3 targetPos) {
    Ref<Transform> item = itemTransform;
    // The strokes end at a size that suits the word: 0.2 when the word itself is scaled below 1,
    // otherwise 0.3.
    const bool smallWord = WordController && WordController->GetTransform()->GetLocalScale().x < 1;
    // The move sets the world position, to match targetPos, while the scale is local. The item is
    // held by reference and tested on each tick, so a pattern that goes away in flight is skipped.
    auto move = Tween(item->GetPosition(), targetPos, WordFallingDuration, [item](Vector3 v) {
        if (item) item->SetPosition(v);
    });
    auto scale = Tween(item->GetLocalScale(), smallWord ? _downScaledScale : _upScaledScale,
                       WordFallingDuration, [item](Vector3 v) {
                           if (item) item->SetLocalScale(v);
                       });
    _wordStoryboard->Children.push_back(move);
    _wordStoryboard->Children.push_back(scale);
}

std::vector<std::string> LetterTask::VoiceOversSequence() const {
    return VoiceOversSequence(_currentPatternName.substr(0, 1), _tasksManager.Get(), NativePlugin);
}

std::vector<std::string> LetterTask::VoiceOversSequence(std::string_view letter,
                                                        DefaultGameTasksManager* tasksManager,
                                                        std::shared_ptr<INativePlugin> bridge) {
    std::string language, country;
    // A bridge that is passed in wins over the application's. With neither, language and country
    // stay empty, and Z is then spoken by its "Z_british" key.
    if (!bridge) {
        if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()))
            bridge = app->GetNativePlugin();
    }
    if (bridge) {
        language = bridge->Language();
        country = bridge->Country();
    }
    // A number's name is not recorded yet: it is traced in silence rather than said as a
    // letter.
    if (!letter.empty() && std::isdigit(static_cast<unsigned char>(letter[0]))) return {};
    const std::string key = SoundNames::VoiceOverKey(letter.substr(0, 1), language, country);
    std::vector<std::string> sequence =
        tasksManager
            ? tasksManager->GetVoiceOversSequence(key)
            : std::vector<std::string>{std::string(SoundNames::VoiceOversLetterNamesPath) + key,
                                       std::string(SoundNames::VoiceOversAnimalNamesPath) + key};
    // Said in the interface language where its clip is shipped; English otherwise.
    const SystemLanguage shown = AppLocalizer::InterfaceLanguage(AppLocalizer::Find());
    const std::string* name = EnumInfoOf<SystemLanguage>().NameOf(static_cast<int64_t>(shown));
    // The localized path is built from the language's name, so without one the sequence stays as
    // it is.
    if (!name) return sequence;
    const AssetStore& store = Engine::Current().Assets();
    for (std::string& sound : sequence) {
        // Each clip is decided separately, so the letter may be said in the interface language and
        // the animal in English. The store is asked for the full path with SoundsPath in front,
        // while the sequence keeps the name without it, as the media player expects.
        std::string localized = SoundNames::LocalizedVoiceOver(sound, *name);
        if (localized != sound &&
            store.Exists(std::string(SoundNames::SoundsPath) + localized, AudioClip::StaticType()))
            sound = std::move(localized);
    }
    return sequence;
}

void LetterTask::ShowAnimalAnimation() {
    // The flag lets the voice-overs and OnCompleteAction run once per letter; InitTask clears it
    // for the next start.
    if (_completed) return;
    _completed = true;
    const std::vector<std::string> sequence = VoiceOversSequence();
    TimeSpan duration = TimeSpan::Zero();
    if (auto* player = dynamic_cast<MediaPlayer*>(_appMediaPlayer.get())) {
        duration = player->PlaySoundsLine(sequence);
    } else if (_appMediaPlayer) {
        // A player of another kind has its line's length added up here, with the offset counted
        // after every clip: clips of 1 s and 2 s with an offset of 0.5 s make 4 s.
        _appMediaPlayer->PlaySoundsLine(sequence);
        for (const std::string& s : sequence)
            duration =
                duration + _appMediaPlayer->GetSoundDuration(s) + _appMediaPlayer->OffsetTime;
    } else {
        Log::Warning(
            "LetterTask " + LetterName() + ": no media player; the voice-overs stay silent", this);
    }
    // This is raised without a player too, with a length of zero, so the page still learns that
    // the letter is done.
    OnCompleteAction.Invoke(duration);
}

// Each storyboard is stopped before its reference is dropped. The pen, the hint and sounds already
// playing are not touched here.
void LetterTask::StopAll() {
    if (_wordStoryboard) _wordStoryboard->Stop();
    _wordStoryboard = nullptr;
    if (WordController) WordController->StopAnimations();
    if (_curvesStoryboard) _curvesStoryboard->Stop();
    _curvesStoryboard = nullptr;
    // The shrink would otherwise start the name after the page has gone.
    if (_scaleStoryboard) _scaleStoryboard->Stop();
    _scaleStoryboard = nullptr;
    _showHintPoints = false;
    if (Demonstration) Demonstration->Stop();
}

// Makes the given curve the single active one. Null matches no entry and so hides every stroke.
// Empty entries are skipped because InitPattern calls this before CheckDesignerData has looked at
// the list.
void LetterTask::SetCurvesActive(BezierCurve* only) {
    for (const Ref<BezierCurve>& curve : Curves) {
        if (curve) curve->GetEntity()->SetActive(curve.Get() == only);
    }
}

void LetterTask::SetPenActive(bool active) {
    if (_dragablePoint) _dragablePoint->GetEntity()->SetActive(active);
}

}  // namespace tw
