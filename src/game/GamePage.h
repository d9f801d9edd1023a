#pragma once
// The page on which the child traces letters, one after another. Entered with a letter
// (a one-character std::string), it loads "Prefabs/Patterns/" + letter under
// ItemsParent, starts its LetterTask and, when the task reports the letter complete,
// saves progress, fades the animal's still picture in once the voice-overs are over
// (1.75 s), plays the cartoon "Prefabs/Cartoons/" + NAME with "Sounds/Cartoons/" + letter,
// and then loads the next letter (Z is followed by A), which grows in over 3 s while the
// background cross-fades over 2.4 s. Without end, until the child goes back.
//
// The small letters and numbers (our addition) are entered by their ids ("Small/a",
// "Numbers/3", game/LetterSet.h) and play the same way within their set (z is followed
// by a, 9 by 0), their progress under their set's keys. A small letter has its capital's
// animal, cartoon, sounds and voice-overs. A number has no cartoon: once its still has
// shown, its animals pop up one every CountingStep seconds, each with a rising note (zero:
// its name stays on the empty meadow), and CountingRest later the next number comes.
//
// Timeline of one visit:
//   OnNavigatedTo(letter)       pen deaf, letter chosen
//   OnNavigatedToCompleted      StartGame: the letter at full size at once, no cross-fade,
//                               LastOpenLevel, the letter's ambience
//   letter complete (span)      pen deaf; LastOpenLevel, OpenLevels (only upwards);
//                               CompletedLevels + 1; the cartoon loaded frozen and
//                               invisible; after span s the appearing sound (1..9,
//                               wrapping, over the page's visit) and the still fading in
//   still shown                 the cartoon's sound, the cartoon shown and started, the
//                               word slides out, the letter's picture off, screen awake
//   cartoon complete            the next letter, growing in; unused assets released in
//                               the frame after
//   OnNavigatedFrom             sounds and task stopped, sleep timeout restored, the
//                               letter and cartoon released, unused assets released
//
// Backgrounds are world sprite renderers behind the letter (drawn at negative sorting
// orders): the engine draws canvases over the world, and the letter is a world object.
//
// An argument that names no letter (none, or anything but a set's id) logs an error and
// plays the letter chosen with --letter in the set chosen with --set, else that set's
// letter played last, else its first: the page is
// never left without a letter. A letter or cartoon template that does not load logs an
// error; without a cartoon the page goes on to the next letter once the still has shown.
//
// Costs: per frame nothing of its own (timers and storyboards do the waiting); a letter
// change instantiates one letter template (about 100 objects) and one cartoon. The next
// letter's pictures, sounds and templates load on the asset store's workers while the
// cartoon plays; the cartoon's end takes them, waiting there for any still loading, so a
// run plays the same however fast the workers are.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/IModule.h"
#include "game/LetterData.h"
#include "navigation/PageBase.h"
#include "platform/assets/AssetLoad.h"
#include "platform/core/Ref.h"
#include "platform/core/TimeSpan.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/scene/Routine.h"

namespace tw {

class Asset;
class CurveHint;
class DefaultGameTasksManager;
class DragablePoint;
class Entity;
class LetterAnimationsBase;
class LetterTask;
class MediaPlayer;
class OptionsProvider;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
class Storyboard;
class StrokeDemonstration;
class TypeInfo;

class GamePage : public PageBase, public IModule {
    TW_OBJECT(GamePage, PageBase)
public:
    static constexpr const char* PatternTemplatesPath = "Prefabs/Patterns/";
    static constexpr const char* CartoonTemplatesPath = "Prefabs/Cartoons/";
    static constexpr float CartoonPreviewAnimationTime = 1.75f;  // seconds
    static constexpr float BackgroundsAnimationTime = 2.4f;      // seconds
    // A number's reward (our addition): its animals pop up one every CountingStep
    // seconds, each with a rising note, then CountingRest before the next number.
    static constexpr float CountingStep = 0.9f;  // seconds
    static constexpr float CountingRest = 1.6f;  // seconds
    static constexpr float CountedScale = 0.4f;  // of a still (8 x 6 units)

    // Designer-set.
    std::vector<Ref<LetterAnimationsBase>> NameLettersAnimations;
    Ref<DefaultGameTasksManager> TasksManager;
    Ref<Entity> ItemsParent;
    Ref<tw::DragablePoint> DraggablePoint;
    Ref<tw::CurveHint> CurveHint;
    // Background2 is drawn over Background1 and carries the cross-fade.
    Ref<SpriteRenderer> Background1;
    Ref<SpriteRenderer> Background2;
    Ref<Material> PatternMaterialReference;
    Ref<Entity> BackButton;
    // A tracing bot plays the page (our addition, for demonstrations and soak runs);
    // --autoplay sets it for the run.
    bool Autoplay = false;
    // The hand that shows a letter's strokes (our addition); may be unset.
    Ref<StrokeDemonstration> Demonstration;

    void OnNavigatedTo(std::any arg) override;
    void OnNavigatedToCompleted() override;
    void OnNavigatedFrom() override;
    void SetTasksManager(Ref<DefaultGameTasksManager> tasksManager) override;

    // Read-only views for tests, benchmarks and tools.
    const std::string& CurrentLetter() const { return _currentLetter; }
    int CurrentLetterIndex() const { return _currentLetterIndex; }
    int ApearingSoundCounter() const { return _apearingSoundCounter; }
    LetterTask* CurrentLetterTask() const;
    SkeletonAnimation* CurrentCartoon() const;
    Entity* PatternObject() const { return _patternObject.Get(); }
    Entity* CartoonObject() const { return _cartoonObject.Get(); }
    // The animals a number counts, while they are up (else null).
    Entity* CountedObject() const { return _countedObject.Get(); }
    int CashedSleepTimeOut() const { return _cashedSleepTimeOut; }
    // Letters whose cartoon has ended during this visit.
    int LettersPlayed() const { return _lettersPlayed; }

    // --autoplay for this process: every game page made afterwards plays itself.
    static void SetAutoplayOption(bool on);
    static bool AutoplayOption();

protected:
    void OnCreate() override;

private:
    void StartGame();
    void LoadCurrentPattern(const std::string& letter, bool animate);
    void ChangeBackground(Sprite* newBackground, bool animate);
    void OnLetterComplete(const std::string& letter, TimeSpan span);
    void LoadCartoonPreview(const std::string& letter, float delay);
    void ShowCartoonPreview(const std::string& letter, float delay);
    void OnCartoonPreviewShown(const std::string& letter);
    void OnCartoonEnd();
    void StartNextLetter();
    Routine PlayAppearingSoundAfter(float delay);
    Routine SweepNextFrame();
    Routine CountAnimals(std::string letter);
    static Vector3 CountedPlace(int i, int count);
    // What `letter` will need, in loading order: its pictures and the cartoon's figure,
    // then the letter object and cartoon (which refer to them), then its sounds.
    struct Needed {
        std::string path;
        const TypeInfo* type = nullptr;
        bool isTemplate = false;  // loaded in the background once the rest is in
        bool fromStore = false;   // asked of the store by its user, whatever the loader
    };
    std::vector<Needed> NeededFor(const std::string& letter) const;
    // Loads and holds what `letter` needs, at once (behind the loading screen).
    void Prepare(const std::string& letter);
    // Runs `then` once what `letter` needs can be loaded (AssetStore::WhenAvailable): at
    // once on the desktop; in the browser once its packs are in. Dropped if the page was
    // left or moved to another letter meanwhile.
    void WhenLetterAvailable(const std::string& letter, std::function<void()> then);
    // Starts loading it on the store's workers while the cartoon plays; the templates
    // follow once the rest is in, so building them finds what they refer to decoded.
    void PrepareInBackground(const std::string& letter);
    Routine PrepareInBackgroundNextFrame(std::string letter);
    // Starts a few of the loads still to start; false once all have started.
    bool RequestSomeLoads();
    void OnBackgroundLoadDone();
    void LoadNextTemplate();
    void Release(Ref<Entity>& object);
    Storyboard* AnimatingStoryboard();
    std::string ChosenLetter(const std::any& arg);
    // 1-based place of a letter id in its set, and its set's progress key prefix.
    int LetterNumber(const std::string& letter);
    static std::string SetPrefix(const std::string& letter);
    void EnsureBot();

    Ref<LetterTask> _currentLetterTask;
    Ref<SkeletonAnimation> _currentCartoon;
    Ref<Storyboard> _animatingStoryboard;
    std::string _currentLetter;
    std::string _nextLetter;
    int _currentLetterIndex = 0;
    LetterData _lettersData;
    int _apearingSoundCounter = 1;
    std::shared_ptr<OptionsProvider> _optionsProvider;
    std::shared_ptr<MediaPlayer> _appMediaPlayer;
    int _cashedSleepTimeOut = 0;
    Ref<Entity> _patternObject;
    Ref<Entity> _cartoonObject;
    Ref<Entity> _countedObject;
    int _lettersPlayed = 0;
    // What the next letter needs, loaded ahead (during the cartoon) so the letter change
    // decodes nothing; held so the unused-asset sweep keeps it. The cartoon's end takes
    // it all with Prepare, waiting for any load still running, so a run gives the same
    // game however fast the workers are.
    std::vector<Ref<Asset>> _prepared;
    std::vector<AssetLoadPtr> _loads;
    std::vector<Needed> _templatesToLoad;
    std::vector<Needed> _toRequest;  // the rest, started a few a frame
    int _othersLoading = 0;          // loads the templates wait for
    int _preparation = 0;            // which preparation a finishing load belongs to
    bool _cartoonEnded = false;
    bool _letterReady = false;     // the entered letter is prepared
    bool _startWhenReady = false;  // the navigation ended before it was
    // Navigated from: the page waits for its scene to go, nothing of the game goes on.
    bool _left = false;
};

}  // namespace tw
