/*
 * Spell does the main work: it retires the previous word and scene, builds the background, letter
 * and pieces for the next name, then starts the word's animation with a style from the bag. The
 * word calls OnSpelled when it is done, which counts it and plays the voice-overs. Taps lead back
 * to Spell through SpellNext, even in the middle of a word, so Spell has to clear whatever the
 * last call left behind.
 */
#include "demos/WordsDemo.h"

#include <array>
#include <string_view>

#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "audio/SoundNames.h"
#include "game/DefaultGameTasksManager.h"
#include "game/LetterAnimationsBase.h"
#include "game/LetterData.h"
#include "game/WordBuilder.h"
#include "game/WordController.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/gui/UIText.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "promotion/INativePlugin.h"

namespace tw {

TW_REGISTER_TYPE(WordsDemo) {
    type.Field("NameLettersAnimations", &WordsDemo::NameLettersAnimations);
    type.Field("Label", &WordsDemo::Label);
    type.Field("TasksManager", &WordsDemo::TasksManager);
    type.Field("LetterPlace", &WordsDemo::LetterPlace);
    type.Field("LetterScale", &WordsDemo::LetterScale);
    type.Field("WordDelay", &WordsDemo::WordDelay);
}

namespace {

// The pattern pieces and background of each ambience group.
struct Theme {
    std::string_view ambience;
    std::string_view piece;
    std::string_view background;
};
// The first row doubles as the fallback of ThemeOf, so the table must not be empty.
constexpr std::array<Theme, 6> kThemes = {{
    {"meadow_ambiance", "flower", "meadow"},
    {"river_ambiance", "fish", "river"},
    {"childroom_ambiance", "toy", "childroom"},
    {"circus_ambiance", "balloon", "circus"},
    {"space_ambiance", "star", "space"},
    {"sea_shore_ambiance", "shell", "sea_shore"},
}};

// Finds the row by the letter's ambience name; an ambience missing from the table gets the meadow
// row.
const Theme& ThemeOf(char letter) {
    const std::string ambience = SoundNames::AmbienceName(letter);
    for (const Theme& t : kThemes) {
        if (t.ambience == ambience) return t;
    }
    return kThemes[0];
}

// Where the pieces sit around the letter, in letter units (the letter is 7.44 wide).
constexpr std::array<Vector3, 4> kPieces = {
    {{-3.2f, 2.6f, 0}, {3.2f, 2.6f, 0}, {-3.4f, -2.4f, 0}, {3.4f, -2.4f, 0}}};

}  // namespace

void WordsDemo::Start() {
    if (!EntryPointBase::MediaPlayer) {
        // The application start-up makes the player; alone, the demo does.
        Entity* root = EntryPointBase::Current ? EntryPointBase::Current->GetEntity() : GetEntity();
        auto player = std::make_shared<MediaPlayer>(root, std::string(SoundNames::SoundsPath));
        // The application and the entry point share this one player.
        if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()))
            app->AppMediaPlayer = player;
        EntryPointBase::MediaPlayer = player;
    }
    Spell(0);
}

void WordsDemo::Update() {
    // Mouse and touches fold into one flag, so a touch that also counts as a click, or two fingers
    // landing in the same frame, advances by one name only.
    bool tapped = Input::GetMouseButtonDown(0);
    for (const Touch& t : Input::Touches())
        tapped = tapped || t.phase == TouchPhase::Began;
    if (tapped) SpellNext();
}

void WordsDemo::SpellNext() {
    // The remainder wraps the last index back to 0.
    Spell((_nameIndex + 1) % LetterData::Count);
}

// Takes the next style from the bag and refills it when it runs out. Within one bag no entry comes
// up twice, but the last style of one bag can also be the first of the next.
Ref<LetterAnimationsBase> WordsDemo::NextStyle() {
    if (_bag.empty()) {
        for (const auto& style : NameLettersAnimations) {
            if (style) _bag.push_back(style);
        }
        // Shuffled, so every style shows once before any repeats.
        Random& random = Engine::Current().Rng();
        // Fisher-Yates shuffle from the back: each entry swaps with one at an index below i. With
        // six styles, i runs from 6 down to 2.
        for (size_t i = _bag.size(); i > 1; --i)
            std::swap(_bag[i - 1], _bag[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
    }
    // Still empty after a refill means that the list has no set entry.
    if (_bag.empty())
        return LetterAnimationsBase::PickOne(NameLettersAnimations, Engine::Current().Rng());
    Ref<LetterAnimationsBase> style = _bag.back();
    _bag.pop_back();
    return style;
}

// The index must lie within the catalogue, since it is used unchecked.
void WordsDemo::Spell(int index) {
    // The old word stays alive while its text hides and is destroyed after the hiding time. The
    // routine gets its own reference to the entity, because _word is about to point to the new
    // word.
    if (_word) {
        _word->StopAnimations();
        _word->HideText();
        StartRoutine(DestroyLater(_word->GetEntity(), WordController::TextHidingTime));
    }
    // Background, letter and pieces all hang under this one entity, so destroying it removes them
    // together. The word is built beside it, not under it, and can finish hiding.
    if (_pattern) Destroy(_pattern.Get());
    // Cuts off voice-overs of the previous name that would otherwise run into the next one.
    if (EntryPointBase::MediaPlayer) EntryPointBase::MediaPlayer->StopAllSounds();

    _nameIndex = index;
    const std::string name(LetterData::Names()[static_cast<size_t>(index)]);
    const char letter = name[0];
    const Theme& theme = ThemeOf(letter);
    AssetStore& assets = Engine::Current().Assets();

    Entity* pattern = Entity::Create("Pattern " + std::string(1, letter), GetEntity());
    _pattern = pattern;
    Entity* background = Entity::Create("Background", pattern);
    auto* back = background->AddComponent<SpriteRenderer>();
    back->sprite = assets.Load<Sprite>("Backgrounds/" + std::string(theme.background));
    back->sortingOrder = -10;

    Entity* letterObject = Entity::Create("Letter", pattern);
    letterObject->GetTransform()->SetLocalPosition(LetterPlace);
    letterObject->GetTransform()->SetLocalScale({LetterScale, LetterScale, 1});
    auto* picture = letterObject->AddComponent<SpriteRenderer>();
    picture->sprite = assets.Load<Sprite>("Letters/" + std::string(1, letter));
    // The letter's picture and the word's animation are given this same material object, so a
    // change to it shows on the letter.
    Material* material = Material::Create(Color::White(), "Pattern material");
    picture->material = material;
    // As children of the letter the pieces take on its scale. With LetterScale 0.7 and LetterPlace
    // (0, 0.6), the first piece at (-3.2, 2.6) lands at (-2.24, 2.42) in this object's space, and
    // its own scale of 1.4 becomes 0.98.
    for (size_t i = 0; i < kPieces.size(); ++i) {
        Entity* e = Entity::Create("Piece", letterObject);
        e->GetTransform()->SetLocalPosition(kPieces[i]);
        e->GetTransform()->SetLocalScale({1.4f, 1.4f, 1});
        auto* piece = e->AddComponent<SkeletonAnimation>();
        // Figures are numbered from 1 to 3, so the four pieces use 1, 2, 3 and 1 again, such as
        // "Patterns/Figures/fish1".
        piece->skeletonData = assets.Load<SkeletonData>(
            "Patterns/Figures/" + std::string(theme.piece) + std::to_string(i % 3 + 1));
        piece->sortingOrder = 5;
        piece->SetAnimationName("patternin");
    }

    WordController* word = WordBuilder::Build(GetEntity(), name, LetterPlace);
    _word = word;
    _style = NextStyle();
    word->LetterAnimation = _style;
    // The name is captured by value because the callback runs after Spell has returned.
    word->InitWord([this, name] { OnSpelled(name); });
    // Comes after the loop above, so that the search under the letter finds the pieces.
    word->StartAnimation(WordDelay, material, WordController::FindSkeletonAnimations(letterObject));

    const std::string style =
        _style ? "style " + std::to_string(_style->AnimationIndex) : "no style";
    if (Label) Label->text = name + "   ·   " + style + "   ·   tap for the next animal";
    Log::Info("WordsDemo: spelling " + name + " with " +
              (_style ? std::string(_style->GetType().Name()) : style));
}

void WordsDemo::OnSpelled(std::string name) {
    // Counted before the check below, so words are counted even when there is no player or tasks
    // manager.
    ++_spelled;
    Log::Info("WordsDemo: " + name + " spelled");
    std::shared_ptr<MediaPlayerBase> player = EntryPointBase::MediaPlayer;
    if (!player || !TasksManager) return;
    // Z is said as the device's language and country say it, as the letter task does.
    std::string language = "en", country = "US";
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get())) {
        if (std::shared_ptr<INativePlugin> bridge = app->GetNativePlugin()) {
            language = bridge->Language();
            country = bridge->Country();
        }
    }
    // The key is made from the first letter alone, "Z" for ZEBRA.
    const std::string key = SoundNames::VoiceOverKey(name.substr(0, 1), language, country);
    player->PlaySoundsLine(TasksManager->GetVoiceOversSequence(key));
}

// The entity is taken by value so that the reference lives in the routine across the wait. It is
// tested afterwards because the entity may have been destroyed in the meantime.
Routine WordsDemo::DestroyLater(Ref<Entity> entity, float seconds) {
    co_await WaitSeconds{seconds};
    if (entity) Destroy(entity.Get());
}

}  // namespace tw
