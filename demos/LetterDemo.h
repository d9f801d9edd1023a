#pragma once
// One letter to trace from start to end (`tracewild --scene LetterDemo --letter K`): the
// letter object "Prefabs/Patterns/K" grows in on its ambience's background, the shared
// pen and hint of the page serve its strokes, the pattern grows under the finger with
// its tracing sounds, and at the end the pieces fly into the animal's name, the name is
// spelled below the letter in one of the six name styles and the voice-overs say the letter and the
// animal. When they have been said the letter starts again.
//
// Without --letter it traces `Letter` (designer-set). Opened alone it makes the media
// player the application start-up would make. With `Autoplay` a tracing bot traces.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TimeSpan.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace tw {

class CurveHint;
class DefaultGameTasksManager;
class DragablePoint;
class LetterAnimationsBase;
class LetterTask;
class SpriteRenderer;
class StrokeDemonstration;
class UIText;

class LetterDemo : public Component {
    TW_OBJECT(LetterDemo, Component)
public:
    // Designer-set.
    Ref<DragablePoint> Pen;
    Ref<CurveHint> Hint;
    Ref<SpriteRenderer> Background;
    Ref<DefaultGameTasksManager> TasksManager;
    std::vector<Ref<LetterAnimationsBase>> NameLettersAnimations;
    Ref<UIText> Label;
    Ref<StrokeDemonstration> Demonstration;  // the hand that shows a stroke; may be unset
    std::string Letter = "A";
    bool Autoplay = false;
    // Pause after the voice-overs before the letter starts again.
    float RestartDelay = 1.5f;

    LetterTask* Task() const { return _task.Get(); }
    // Letters finished (OnCompleteAction raised) and the last voice-overs' length.
    int Completed() const { return _completed; }
    TimeSpan LastVoiceOvers() const { return _lastVoiceOvers; }
    const std::string& CurrentLetter() const { return _letter; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Begin();
    Routine RestartLater(float seconds);

    std::string _letter;
    Ref<LetterTask> _task;
    Ref<Material> _material;  // the page's pattern material
    int _completed = 0;
    TimeSpan _lastVoiceOvers;
};

}  // namespace tw
