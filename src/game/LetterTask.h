#pragma once
// Runs the tracing of one capital letter: the component of a letter's pattern object
// ("Prefabs/Patterns/A" .. "Z"). It hands the strokes (Curves) one after another to the
// page's shared pen and hint, forwards every pen move to the stroke's writing pattern,
// asks for tracing sounds, and after the last stroke runs the ending: the letter
// shrinks back (0.5 s), each stroke's pattern flies into the name's first letter
// (0.3 s), the word controller spells the name, the voice-overs say the letter and the
// animal, and OnCompleteAction gets their total length.
//
// The game page calls, per letter: InitPattern(tasksManager) once loaded,
// InitTask(pen, hint, name, animateScaling, material) to start, StopAll() on leaving.
//
// Timeline of a stroke: markers fade in over 1.4 s (marker 0 in the first 0.7 s,
// marker 1 in the second); for the first stroke the hint waits for the fade, later
// strokes start it at once. The hint runs while the pen's T < 0.001 and stops while
// T > 0.001. The pen's release at 97 % or more (its NearlyEndAction) ends the stroke.
//
// Bad designer data logs one error naming the letter and the field, and the page goes
// on: no curves (nothing to trace, the pen stays off), curves and patterns of
// different counts (the strokes are traced, only the patterns that exist grow), no
// picture, no word controller (the voice-overs follow the shrink directly).
//
// Z is spoken "Z_us" when the native bridge says language "en" and country "US",
// "Z_british" otherwise (SoundNames::VoiceOverKey).
//
// Help for a child (our additions beside the above):
// - the start marker is drawn over the pen (which rests under it), so its number shows;
// - a try that goes wrong (the pen's WrongTryAction) is answered with a soft sound
//   ("Effects/TryAgain") and the hint dots flowing from the start again at once, until
//   the pen is back at the start or the child pushes it on again;
// - Demonstration, when the page gives one, shows the first stroke of the letter once
//   its markers are in, and a stroke again after every second failed try of it, each
//   time once the pen rests at the start.
//
// The pen's actions hold this task weakly: once it is destroyed they do nothing, so the
// next letter's task may take the pen over before this one is gone.
//
// Cost per frame while tracing: two comparisons, plus the pen's own work and one pass
// over the stroke's pattern parts per pen move.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/core/TimeSpan.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace tw {

class BezierCurve;
class CurveHint;
class DefaultGameTasksManager;
class DragablePoint;
class INativePlugin;
class MediaPlayer;
class MediaPlayerBase;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
class Storyboard;
class StrokeDemonstration;
class Transform;
class WordController;
class WritingPattern;

class LetterTask : public Component {
    TW_OBJECT(LetterTask, Component)
public:
    static constexpr float DownScaleDuration = 0.5f;  // seconds
    static constexpr int UpScaleDuration = 3;         // seconds
    static constexpr float HintCountCoef = 2.3f;      // hint dots per world unit
    // More than the longest stroke on screen takes; a stroke from a damaged file is
    // held to it.
    static constexpr int MaxHintPoints = 200;
    static constexpr float WordFallingDuration = 0.3f;
    static constexpr float CurvePointsAnimationDuration = 1.4f;
    // The pen counts as resting at the stroke's start below this T.
    static constexpr float HintThreshold = 0.001f;

    // Designer-set.
    Ref<SpriteRenderer> LetterSprite;
    Ref<Sprite> BackgroundSprite;
    Ref<SpriteRenderer> NextAnimalPreview;
    std::vector<Ref<BezierCurve>> Curves;
    std::vector<Ref<WritingPattern>> WritingPatterns;
    Ref<tw::WordController> WordController;
    int SFXSoundsCount = 3;

    // Run-time.
    int IndexCurrentCurve = 0;
    // The letter is complete; the argument is the length of the final voice-overs.
    Action<TimeSpan> OnCompleteAction;
    // The native bridge asked for the language and country; none: the application's.
    std::shared_ptr<INativePlugin> NativePlugin;
    // The hand that shows a stroke; given by the game page, may be unset.
    Ref<StrokeDemonstration> Demonstration;
    static constexpr const char* TryAgainSound = "Effects/TryAgain";

    void InitPattern(DefaultGameTasksManager* tasksManager);
    void InitTask(DragablePoint* draggablePoint, CurveHint* curveHint, std::string patternName,
                  bool animateScaling, Material* patternsMaterial);
    // Stops the flight, the word and the marker fade; no completion is raised.
    void StopAll();

    // The letter this object is for: the name's first character once InitTask ran,
    // else the object's name.
    std::string LetterName() const;
    // The tracing is under way (between InitTask and the last stroke's end).
    bool IsTracing() const { return _showHintPoints; }
    // Failed tries of the stroke in hand.
    int FailedTries() const { return _failedTries; }
    // Every skeleton of every pattern part, collected by InitTask.
    const std::vector<Ref<SkeletonAnimation>>& PatternSkeletons() const {
        return _patternSkeletoneAnimations;
    }
    Material* CashedPatternMaterial() const { return _cashedPatternMaterial.Get(); }
    // The voice-overs said as the letter is done, in order: sound names under the media
    // player's sounds folder, in the device's language (of `bridge`, else the app's).
    std::vector<std::string> VoiceOversSequence() const;
    // The same for `letter` before its task exists, so a page can load them ahead. A
    // number's ("3") is empty: its name is not recorded yet.
    static std::vector<std::string> VoiceOversSequence(std::string_view letter,
                                                       DefaultGameTasksManager* tasksManager,
                                                       std::shared_ptr<INativePlugin> bridge);
    // The letter whose tracing sounds a task name plays: its first character; "A" (the
    // meadow) for a number's.
    static std::string SoundLetterOf(std::string_view name);

protected:
    void Update() override;

private:
    void InitCurrentCurve();
    void InitNextCurve();
    void ShowCurvePointsAnimation();
    void SwitchCurvePoints(bool hide);
    void SetMarkers(float alpha0, float alpha1);
    void ShowScaleAnimation(bool upScale, Action<> resultAction, float duration);
    void ShowWordAnimation();
    void AddCurveToLetterAnimation(Transform* itemTransform, Vector3 targetPos);
    void ShowAnimalAnimation();
    void OnPenMoved(float prevT, float t, Vector3 targetPos, Vector3 prevPos);
    void OnWrongTry();
    void UpdateHelp(float t);
    void SetCurvesActive(BezierCurve* only);
    void SetPenActive(bool active);
    WritingPattern* PatternAt(int index) const;
    bool CheckDesignerData();
    void Fail(const std::string& field, const std::string& what) const;

    Ref<CurveHint> _curveHint;
    Ref<DragablePoint> _dragablePoint;
    std::string _currentPatternName;
    Ref<Storyboard> _curvesStoryboard;
    Ref<Storyboard> _wordStoryboard;
    Ref<Storyboard> _scaleStoryboard;
    Ref<BezierCurve> _currentCurve;
    bool _showHintPoints = false;
    std::vector<Ref<SkeletonAnimation>> _patternSkeletoneAnimations;
    Ref<Material> _patternMaterialReference;
    Ref<Material> _cashedPatternMaterial;
    Vector3 _letterUpScaleVector{1.5f, 1.5f, 1.5f};
    Vector3 _downScaledScale{0.2f, 0.2f, 0};
    Vector3 _upScaledScale{0.3f, 0.3f, 0};
    std::shared_ptr<MediaPlayerBase> _appMediaPlayer;
    Ref<DefaultGameTasksManager> _tasksManager;
    bool _completed = false;
    int _failedTries = 0;
    bool _demonstrateWhenReady = false;
    bool _answering = false;  // the dots show after a wrong try
    float _answerFrom = 0;    // the lowest T since it
};

}  // namespace tw
