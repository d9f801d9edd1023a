/*
 * Runs one letter's tracing task in a loop. Start settles the media player, the letter and the
 * optional bot once, then Begin builds the letter object and starts its task. The task's
 * completion handler schedules RestartLater, which waits and calls Begin again. _task links the
 * rounds: each Begin stops and destroys the previous one before loading the next.
 */
#include "demos/LetterDemo.h"

#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "audio/MediaPlayer.h"
#include "audio/SoundNames.h"
#include "game/CurveHint.h"
#include "game/DefaultGameTasksManager.h"
#include "game/DragablePoint.h"
#include "game/LetterAnimationsBase.h"
#include "game/LetterData.h"
#include "game/LetterOption.h"
#include "game/LetterTask.h"
#include "game/StrokeDemonstration.h"
#include "game/TracingBot.h"
#include "game/WordController.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Template.h"

namespace tw {

TW_REGISTER_TYPE(LetterDemo) {
    type.Field("Pen", &LetterDemo::Pen);
    type.Field("Hint", &LetterDemo::Hint);
    type.Field("Background", &LetterDemo::Background);
    type.Field("TasksManager", &LetterDemo::TasksManager);
    type.Field("NameLettersAnimations", &LetterDemo::NameLettersAnimations);
    type.Field("Label", &LetterDemo::Label);
    type.Field("Demonstration", &LetterDemo::Demonstration);
    type.Field("Letter", &LetterDemo::Letter);
    type.Field("Autoplay", &LetterDemo::Autoplay);
    type.Field("RestartDelay", &LetterDemo::RestartDelay);
}

void LetterDemo::Start() {
    // Begin uses both without checking, so nothing is set up unless they are present.
    if (!Pen || !Hint) {
        Log::Error("LetterDemo: set Pen and Hint", this);
        return;
    }
    std::shared_ptr<MediaPlayer> player =
        std::dynamic_pointer_cast<MediaPlayer>(EntryPointBase::MediaPlayer);
    if (!player) {
        // The application start-up makes the player; alone, the demo does.
        Entity* root = EntryPointBase::Current ? EntryPointBase::Current->GetEntity() : GetEntity();
        player = std::make_shared<MediaPlayer>(root, std::string(SoundNames::SoundsPath));
        if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()))
            app->AppMediaPlayer = player;
        EntryPointBase::MediaPlayer = player;
    }
    // A letter chosen for the run wins over the scene's: chosen "B" with Letter "C" traces B. The
    // check below covers either source.
    _letter = !LetterOption::Chosen().empty() ? LetterOption::Chosen() : Letter;
    if (LetterData().GetNameByLetter(_letter).empty()) {
        Log::Error("LetterDemo: \"" + _letter + "\" is no letter A to Z; tracing A", this);
        _letter = "A";
    }
    player->PlayCustomBackgroundMusic(_letter);
    // Added here and not in Begin, so repeated rounds share one bot.
    if (Autoplay) {
        auto* bot = GetEntity()->AddComponent<TracingBot>();
        bot->Pen = Pen;
    }
    Begin();
}

void LetterDemo::Begin() {
    if (_task) {
        _task->StopAll();
        Destroy(_task->GetEntity());
        // Cleared at once, so that if the load below fails, neither the next Begin nor OnDestroy
        // touches the destroyed task.
        _task = nullptr;
    }
    const Template* t = Engine::Current().Assets().Load<Template>("Prefabs/Patterns/" + _letter);
    Entity* e = t ? Instantiate(t) : nullptr;
    LetterTask* task = e ? e->GetComponent<LetterTask>() : nullptr;
    // Also reached when the object exists but carries no LetterTask, hence the Destroy. No
    // completion handler is attached yet, so the loop ends here.
    if (!task) {
        Log::Error(
            "LetterDemo: the letter object \"Prefabs/Patterns/" + _letter + "\" did not load",
            this);
        if (e) Destroy(e);
        return;
    }
    _task = task;
    if (Background && task->BackgroundSprite) Background->sprite = task->BackgroundSprite;
    if (task->WordController) {
        task->WordController->LetterAnimation =
            LetterAnimationsBase::PickOne(NameLettersAnimations, Engine::Current().Rng());
    }
    const std::string name = LetterData().GetNameByLetter(_letter);
    if (Label) Label->text = "Trace the " + _letter + "  ·  " + name;
    // The handler may outlive this component, so it holds a Ref and tests it before use.
    Ref<LetterDemo> self = this;
    task->OnCompleteAction.Add(this, [self, name](TimeSpan voiceOvers) {
        if (!self) return;
        ++self->_completed;
        self->_lastVoiceOvers = voiceOvers;
        Log::Info("LetterDemo: " + name + " done; voice-overs " +
                  std::to_string(voiceOvers.TotalSeconds()) + " s");
        // The wait covers the voice-overs first: 2.5 s of them with a RestartDelay of 2 restarts
        // after 4.5 s.
        self->StartRoutine(
            self->RestartLater(static_cast<float>(voiceOvers.TotalSeconds()) + self->RestartDelay));
    });
    Hint->StopHint();
    task->InitPattern(TasksManager.Get());
    task->Demonstration = Demonstration;
    // Made in the first round and reused by the later ones.
    if (!_material) _material = Material::Create(Color::White(), "Patterns");
    task->InitTask(Pen.Get(), Hint.Get(), name, true, _material.Get());
}

Routine LetterDemo::RestartLater(float seconds) {
    // Because of this wait, Begin destroys the finished task later, not from inside that task's
    // own completion call.
    co_await WaitSeconds{seconds};
    Begin();
}

void LetterDemo::OnDestroy() {
    if (_task) _task->StopAll();
}

}  // namespace tw
