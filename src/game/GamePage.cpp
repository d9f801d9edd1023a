#include "game/GamePage.h"

#include <algorithm>
#include <cmath>

#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "audio/MediaPlayer.h"
#include "audio/SoundNames.h"
#include "game/CurveHint.h"
#include "game/DefaultGameTasksManager.h"
#include "game/DragablePoint.h"
#include "game/LetterAnimationsBase.h"
#include "game/LetterOption.h"
#include "game/LetterSet.h"
#include "game/LetterTask.h"
#include "game/StrokeDemonstration.h"
#include "game/TracingBot.h"
#include "game/WordController.h"
#include "menu/OptionsProvider.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "resources/ResourcesLoaderBase.h"
#include "ui/QuietPage.h"
#include "ui/UICornerLayoutBase.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

TW_REGISTER_TYPE(GamePage) {
    type.Field("NameLettersAnimations", &GamePage::NameLettersAnimations);
    type.Field("TasksManager", &GamePage::TasksManager);
    type.Field("ItemsParent", &GamePage::ItemsParent);
    type.Field("DraggablePoint", &GamePage::DraggablePoint);
    type.Field("CurveHint", &GamePage::CurveHint);
    type.Field("Background1", &GamePage::Background1);
    type.Field("Background2", &GamePage::Background2);
    type.Field("PatternMaterialReference", &GamePage::PatternMaterialReference);
    type.Field("BackButton", &GamePage::BackButton);
    type.Field("Autoplay", &GamePage::Autoplay);
    type.Field("Demonstration", &GamePage::Demonstration);
}

namespace {

bool autoplayOption = false;

// The pattern pieces' figures each background's letters use ("Patterns/Figures/" + stem
// + 1..3): the letter object refers to them, and decoded inside its build they would
// cost that frame half a millisecond each.
std::string_view PatternFiguresStem(std::string_view theme) {
    static constexpr std::pair<std::string_view, std::string_view> stems[] = {
        {"meadow", "flower"},  {"river", "fish"}, {"childroom", "toy"},
        {"circus", "balloon"}, {"space", "star"}, {"sea_shore", "shell"},
    };
    for (const auto& [background, stem] : stems) {
        if (background == theme) return stem;
    }
    return {};
}

template <class A>
A* LoadAsset(const std::string& path) {
    if (const auto& loader = EntryPointBase::ResourcesLoader) {
        try {
            return loader->Load<A>(path);
        } catch (const std::exception& e) {
            Log::Error(std::string("GamePage: ") + e.what());
            return nullptr;
        }
    }
    return Engine::Current().Assets().Load<A>(path);
}

// A linear fade from 0 to 1 over `seconds`, starting `delay` seconds after Begin, each
// value handed to `apply`.
template <class F>
void AddFade(Storyboard* storyboard, float seconds, float delay, F apply) {
    auto fade = std::make_shared<DoubleAnimation>();
    fade->From = 0.0f;
    fade->To = 1.0f;
    fade->Duration = TimeSpan::FromSeconds(seconds);
    fade->BeginTime = TimeSpan::FromSeconds(-delay);
    fade->Tick += std::move(apply);
    storyboard->Children.push_back(std::move(fade));
}

}  // namespace

void GamePage::SetAutoplayOption(bool on) {
    autoplayOption = on;
}
bool GamePage::AutoplayOption() {
    return autoplayOption;
}
LetterTask* GamePage::CurrentLetterTask() const {
    return _currentLetterTask.Get();
}
SkeletonAnimation* GamePage::CurrentCartoon() const {
    return _currentCartoon.Get();
}

void GamePage::OnCreate() {
    PageBase::OnCreate();
    // At rest for a minute, the hint dots and the figures stop until the next touch.
    if (!GetComponent<QuietPage>()) GetEntity()->AddComponent<QuietPage>();
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()))
        _appMediaPlayer = app->AppMediaPlayer;
    if (!_appMediaPlayer)
        _appMediaPlayer = std::dynamic_pointer_cast<MediaPlayer>(EntryPointBase::MediaPlayer);
}

void GamePage::OnNavigatedTo(std::any arg) {
    PageBase::OnNavigatedTo(arg);
    _left = false;
    _apearingSoundCounter = 1;
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()))
        _optionsProvider = app->AppOptions;
    if (!_optionsProvider)
        _optionsProvider = std::dynamic_pointer_cast<OptionsProvider>(EntryPointBase::Options);
    _currentLetter = ChosenLetter(arg);
    // Behind the loading screen: the first letter's assets cost no visible frame. Where
    // they come in packs the page starts once they are in (at once elsewhere).
    _startWhenReady = false;
    _letterReady = false;
    WhenLetterAvailable(_currentLetter, [this] {
        Prepare(_currentLetter);
        _letterReady = true;
        if (_startWhenReady) StartGame();
    });
    if (DraggablePoint) DraggablePoint->IsListenPointers = false;
    if (TasksManager) {
        std::vector<Ref<Entity>> buttons;
        if (BackButton) buttons.push_back(BackButton);
        TasksManager->SetNavigationButtons(buttons, GetEntity()->GetScene(), Position::LeftTop);
    }
}

int GamePage::LetterNumber(const std::string& letter) {
    const auto c = LetterSet::Parse(letter);
    if (!c) return _lettersData.GetIndexByFirstLetter(letter);  // logs the stray name
    return c->index + 1;
}

std::string GamePage::SetPrefix(const std::string& letter) {
    const auto c = LetterSet::Parse(letter);
    return std::string(LetterSet::KeyPrefix(c ? c->set : LetterSetKind::Capitals));
}

std::string GamePage::ChosenLetter(const std::any& arg) {
    std::string letter = TasksManager ? TasksManager->GetCurrentLetter(arg) : std::string();
    if (LetterSet::Parse(letter)) return letter;
    // A page without its letter would stand empty: fall back to something playable, in
    // the set chosen with --set.
    const LetterSetKind set = LetterSetOption::Chosen();
    std::string fallback;
    if (!LetterOption::Chosen().empty()) fallback = LetterSet::IdOf(set, LetterOption::Chosen()[0]);
    if (fallback.empty() && _optionsProvider) {
        const int last = _optionsProvider->LastOpenLevel(LetterSet::KeyPrefix(set));
        if (last >= 1 && last <= LetterSet::Size(set)) fallback = LetterSet::IdAt(set, last - 1);
    }
    if (fallback.empty()) fallback = LetterSet::IdAt(set, 0);
    if (!letter.empty() || arg.has_value())
        Log::Error("GamePage: \"" + letter + "\" names no letter to trace; playing " + fallback,
                   this);
    return fallback;
}

void GamePage::OnNavigatedToCompleted() {
    PageBase::OnNavigatedToCompleted();
    if (_letterReady) {
        StartGame();
    } else {
        _startWhenReady = true;
    }
}

void GamePage::WhenLetterAvailable(const std::string& letter, std::function<void()> then) {
    std::vector<std::pair<std::string, const TypeInfo*>> resources;
    for (const Needed& n : NeededFor(letter))
        resources.emplace_back(n.path, n.type);
    Ref<GamePage> self = this;
    Engine::Current().Assets().WhenAvailable(resources, [self, letter, then = std::move(then)] {
        if (self && !self->_left && self->_currentLetter == letter) then();
    });
}

void GamePage::StartGame() {
    if (CurveHint) CurveHint->StopHint();
    if (_appMediaPlayer) _appMediaPlayer->StopAllSounds();
    LoadCurrentPattern(_currentLetter, false);
    _currentLetterIndex = LetterNumber(_currentLetter);
    if (_optionsProvider)
        _optionsProvider->SetLastOpenLevel(SetPrefix(_currentLetter), _currentLetterIndex);
    if (_currentLetterTask) {
        _currentLetterTask->InitTask(DraggablePoint.Get(), CurveHint.Get(),
                                     LetterSet::TaskName(_currentLetter), false,
                                     PatternMaterialReference.Get());
    }
    if (_appMediaPlayer)
        _appMediaPlayer->PlayCustomBackgroundMusic(
            std::string(1, LetterSet::SoundLetter(_currentLetter)));
    Screen::SetSleepTimeout(_cashedSleepTimeOut);
    // The page before this one is gone by now, but the sweep after navigating away ran
    // while its scene was still loaded: without this its pictures would stay until the
    // first cartoon ends.
    Engine::Current().Assets().UnloadUnusedAssets();
    EnsureBot();
}

std::vector<GamePage::Needed> GamePage::NeededFor(const std::string& letter) const {
    const std::string name = LetterSet::AnimalOf(letter);
    const char soundLetter = LetterSet::SoundLetter(letter);
    const bool cartoon = LetterSet::HasCartoon(letter);
    const std::string ambience = SoundNames::AmbienceName(soundLetter);
    constexpr std::string_view suffix = "_ambiance";
    const std::string theme =
        ambience.ends_with(suffix) ? ambience.substr(0, ambience.size() - suffix.size()) : ambience;
    const TypeInfo& sprite = Sprite::StaticType();
    const TypeInfo& clip = AudioClip::StaticType();
    // The figures' sheets are asked for as their figures ask (any asset kind), so the
    // figures find them.
    const TypeInfo& sheet = Asset::StaticType();
    std::vector<Needed> needed = {{"Backgrounds/" + theme, &sprite}};
    if (!name.empty()) needed.push_back({"Animals/Stills/" + name, &sprite});
    needed.push_back({"Letters/" + letter, &sprite});
    if (cartoon) needed.push_back({"Animals/Parts/" + name, &sheet, false, true});
    needed.push_back({"Patterns/" + theme, &sheet, false, true});
    if (cartoon)
        needed.push_back({"Animals/Figures/" + name, &SkeletonData::StaticType(), false, true});
    const std::string stem(PatternFiguresStem(theme));
    for (int i = 1; !stem.empty() && i <= 3; ++i) {
        needed.push_back({"Patterns/Figures/" + stem + std::to_string(i),
                          &SkeletonData::StaticType(), false, true});
    }
    needed.push_back({PatternTemplatesPath + letter, &Template::StaticType(), true});
    if (cartoon) needed.push_back({CartoonTemplatesPath + name, &Template::StaticType(), true});
    needed.push_back({std::string(SoundNames::AmbianceSoundsPath) + ambience, &clip});
    if (cartoon)
        needed.push_back(
            {std::string(SoundNames::CartoonSounds) + std::string(1, soundLetter), &clip});
    // Played as the letter is done: the counter has moved on by the time it is asked.
    needed.push_back(
        {std::string(SoundNames::SoundsPath) + SoundNames::AppearingSound(_apearingSoundCounter),
         &clip});
    // The name's appearing sound, of whichever style the letter draws: decoded as the
    // name starts to appear it would cost that frame a millisecond.
    for (const Ref<LetterAnimationsBase>& style : NameLettersAnimations) {
        if (style)
            needed.push_back({std::string(SoundNames::SoundsPath) +
                                  SoundNames::NameAppearingSound(style->AnimationIndex),
                              &clip});
    }
    // Said as the letter is done; the player's own load then shares them.
    for (const std::string& sound : LetterTask::VoiceOversSequence(
             LetterSet::TaskName(letter).substr(0, 1), TasksManager.Get(), nullptr))
        needed.push_back({std::string(SoundNames::SoundsPath) + sound, &clip});
    // The tracing variants 1, 2, ... as far as they exist: decoded on the pen's first
    // touch of a piece they would cost a tracing frame.
    AssetStore& store = Engine::Current().Assets();
    for (int i = 1;; ++i) {
        std::string path = std::string(SoundNames::TracingPath) +
                           SoundNames::TracingSoundName(soundLetter) + std::to_string(i);
        if (!store.Exists(path, clip)) break;
        needed.push_back({std::move(path), &clip});
    }
    return needed;
}

void GamePage::Prepare(const std::string& letter) {
    // Loads still running finish into the store; these take what they made, or wait.
    std::vector<Ref<Asset>> prepared;
    for (const Needed& n : NeededFor(letter)) {
        Asset* asset = nullptr;
        const auto& loader = EntryPointBase::ResourcesLoader;
        if (loader && !n.fromStore) {
            try {
                asset = loader->Load(n.path, *n.type);
            } catch (const std::exception& e) {
                Log::Error(std::string("GamePage: ") + e.what());
            }
        } else {
            asset = Engine::Current().Assets().Load(n.path, *n.type);
        }
        if (asset) prepared.emplace_back(asset);
    }
    _prepared = std::move(prepared);
    _loads.clear();
    _templatesToLoad.clear();
    _toRequest.clear();
    _othersLoading = 0;
    ++_preparation;
}

void GamePage::PrepareInBackground(const std::string& letter) {
    _loads.clear();
    _templatesToLoad.clear();
    _toRequest.clear();
    _othersLoading = 0;
    ++_preparation;
    // Else the letter change loads them itself.
    if (!EntryPointBase::UsesBuiltInResources()) return;
    std::vector<Needed> needed = NeededFor(letter);
    for (const Needed& n : needed)
        _othersLoading += !n.isTemplate;
    for (Needed& n : needed) {
        (n.isTemplate ? _templatesToLoad : _toRequest).push_back(std::move(n));
    }
}

bool GamePage::RequestSomeLoads() {
    // Finding each file and queuing it costs up to 70 us: thirty at once would cost a
    // cartoon frame half a millisecond.
    constexpr size_t perFrame = 3;
    AssetStore& store = Engine::Current().Assets();
    Ref<GamePage> self = this;
    const int preparation = _preparation;
    const size_t n = std::min(perFrame, _toRequest.size());
    for (size_t i = 0; i < n; ++i) {
        AssetLoadPtr load = store.LoadAsync(_toRequest[i].path, *_toRequest[i].type);
        load->Completed += [self, preparation](AssetLoad*) {
            if (self && self->_preparation == preparation) self->OnBackgroundLoadDone();
        };
        _loads.push_back(std::move(load));
    }
    _toRequest.erase(_toRequest.begin(), _toRequest.begin() + static_cast<std::ptrdiff_t>(n));
    return !_toRequest.empty();
}

Routine GamePage::PrepareInBackgroundNextFrame(std::string letter) {
    co_await WaitNextFrame{};
    if (_cartoonEnded) co_return;
    PrepareInBackground(letter);
    const int preparation = _preparation;
    // Listing what is needed was this frame's share.
    co_await WaitNextFrame{};
    while (preparation == _preparation && !_cartoonEnded && !_left && RequestSomeLoads())
        co_await WaitNextFrame{};
}

void GamePage::OnBackgroundLoadDone() {
    if (--_othersLoading == 0) LoadNextTemplate();
}

void GamePage::LoadNextTemplate() {
    if (_templatesToLoad.empty() || _left) return;
    // One at a time: building a template's objects is main-thread work of a millisecond
    // or two, so two would share one frame.
    AssetLoadPtr load = Engine::Current().Assets().LoadAsync(_templatesToLoad.front().path,
                                                             *_templatesToLoad.front().type);
    _templatesToLoad.erase(_templatesToLoad.begin());
    Ref<GamePage> self = this;
    const int preparation = _preparation;
    load->Completed += [self, preparation](AssetLoad*) {
        if (self && self->_preparation == preparation) self->LoadNextTemplate();
    };
    _loads.push_back(std::move(load));
}

void GamePage::EnsureBot() {
    if (!(Autoplay || autoplayOption) || !DraggablePoint) return;
    if (GetEntity()->GetComponent<TracingBot>()) return;
    auto* bot = GetEntity()->AddComponent<TracingBot>();
    bot->Pen = DraggablePoint;
    // From the engine's generator, so --seed replays one game and another seed another.
    bot->Seed = static_cast<uint32_t>(Engine::Current().Rng().Next());
}

void GamePage::Release(Ref<Entity>& object) {
    if (!object) return;
    if (const auto& loader = EntryPointBase::ResourcesLoader) {
        loader->Unload(object.Get());
    } else {
        Destroy(object.Get());
    }
    object = nullptr;
}

void GamePage::LoadCurrentPattern(const std::string& letter, bool animate) {
    if (_currentLetterTask) {
        _currentLetterTask->StopAll();
        if (_currentLetterTask->GetEntity() != _patternObject.Get())
            Destroy(_currentLetterTask->GetEntity());
    }
    _currentLetterTask = nullptr;
    _currentCartoon = nullptr;
    Release(_cartoonObject);
    Release(_patternObject);

    const Template* pattern = LoadAsset<Template>(PatternTemplatesPath + letter);
    Entity* copy =
        pattern ? EntityExtendetMethods::AddChild(ItemsParent.Get(), pattern, true) : nullptr;
    LetterTask* task = copy ? copy->GetComponent<LetterTask>() : nullptr;
    if (!task) {
        Log::Error(std::string("GamePage: the letter object \"") + PatternTemplatesPath + letter +
                       "\" did not load or has no LetterTask",
                   this);
        if (copy) Destroy(copy);
        return;
    }
    _patternObject = copy;
    _currentLetterTask = task;
    ChangeBackground(task->BackgroundSprite.Get(), animate);
    if (task->NextAnimalPreview) {
        task->NextAnimalPreview->GetEntity()->SetActive(true);
        task->NextAnimalPreview->color = Color(1, 1, 1, 0);
    }
    Ref<GamePage> self = this;
    task->OnCompleteAction.Add(this, [self, letter](TimeSpan span) {
        if (self) self->OnLetterComplete(letter, span);
    });
    task->InitPattern(TasksManager.Get());
    task->Demonstration = Demonstration;
    if (task->WordController) {
        task->WordController->LetterAnimation =
            LetterAnimationsBase::PickOne(NameLettersAnimations, Engine::Current().Rng());
    }
    if (DraggablePoint) DraggablePoint->IsListenPointers = true;
    if (CurveHint) CurveHint->SetEnabled(true);
}

Storyboard* GamePage::AnimatingStoryboard() {
    // Begin restarts every child, so a storyboard that already runs gets no new ones.
    if (!_animatingStoryboard || _animatingStoryboard->IsEnabled) {
        Storyboard* fresh = GetEntity()->AddComponent<Storyboard>();
        // A completed storyboard is destroyed right after its handlers: one they start
        // (the next letter's cross-fade, when a letter has no cartoon) must be another.
        Ref<GamePage> self = this;
        fresh->Completed.Add(this, [self](Storyboard* done) {
            if (self && self->_animatingStoryboard.Get() == done)
                self->_animatingStoryboard = nullptr;
        });
        _animatingStoryboard = fresh;
    }
    return _animatingStoryboard.Get();
}

void GamePage::ChangeBackground(Sprite* newBackground, bool animate) {
    if (Background2) {
        Background2->color = Color(1, 1, 1, 0);
        Background2->sprite = newBackground;
    }
    if (!animate) {
        if (Background1) Background1->sprite = newBackground;
        return;
    }
    Storyboard* storyboard = AnimatingStoryboard();
    Ref<SpriteRenderer> front = Background2;
    AddFade(storyboard, BackgroundsAnimationTime, 0, [front](float v) {
        if (front) front->color = Color(1, 1, 1, v);
    });
    Ref<SpriteRenderer> back = Background1;
    Ref<Sprite> sprite = newBackground;
    storyboard->Completed.Add(this, [back, sprite](Storyboard*) {
        if (back) back->sprite = sprite;
    });
    storyboard->Begin();
}

void GamePage::OnLetterComplete(const std::string& letter, TimeSpan span) {
    if (_left) return;
    if (DraggablePoint) DraggablePoint->IsListenPointers = false;
    _currentLetterIndex = LetterNumber(_currentLetter);
    if (_optionsProvider) {
        const std::string set = SetPrefix(_currentLetter);
        _optionsProvider->SetLastOpenLevel(set, _currentLetterIndex);
        if (_optionsProvider->OpenLevels(set) < _currentLetterIndex)
            _optionsProvider->SetOpenLevels(set, _currentLetterIndex);
        // The animal's sticker for the book on the map (our addition), in its set's page.
        if (const auto c = LetterSet::Parse(letter)) _optionsProvider->AddSticker(set, c->c);
    }
    LoadCartoonPreview(letter, static_cast<float>(span.TotalSeconds()));
}

void GamePage::LoadCartoonPreview(const std::string& letter, float delay) {
    ShowCartoonPreview(letter, delay);
}

Routine GamePage::PlayAppearingSoundAfter(float delay) {
    co_await WaitSeconds{delay};
    if (_appMediaPlayer) {
        _appMediaPlayer->PlaySound(std::string(SoundNames::AppearingSoundsPath) +
                                   std::to_string(_apearingSoundCounter));
    }
    _apearingSoundCounter = _apearingSoundCounter % SoundNames::AppearingSoundsCount + 1;
}

void GamePage::ShowCartoonPreview(const std::string& letter, float delay) {
    StartRoutine(PlayAppearingSoundAfter(delay));
    if (_optionsProvider) _optionsProvider->CountCompletedLevel(SetPrefix(letter));

    Release(_cartoonObject);
    _currentCartoon = nullptr;
    _cartoonEnded = false;
    const std::string path = CartoonTemplatesPath + LetterSet::AnimalOf(letter);
    // A number has no cartoon: its still shows, then the next number comes.
    const Template* cartoon = LetterSet::HasCartoon(letter) ? LoadAsset<Template>(path) : nullptr;
    Entity* copy =
        cartoon ? EntityExtendetMethods::AddChild(ItemsParent.Get(), cartoon, true) : nullptr;
    SkeletonAnimation* figure =
        copy ? copy->GetComponentInChildren<SkeletonAnimation>(true) : nullptr;
    if (!figure) {
        // A number has none to load; a letter's that fails is a fault in the content.
        if (LetterSet::HasCartoon(letter))
            Log::Error("GamePage: the cartoon \"" + path + "\" did not load or has no skeleton",
                       this);
        if (copy) Destroy(copy);
    } else {
        _cartoonObject = copy;
        _currentCartoon = figure;
        figure->timeScale = 0;
        figure->SetAlpha(0);
        Ref<GamePage> self = this;
        figure->GetAnimationState().Complete.Add(this, [self](int, const std::string&) {
            if (self) self->OnCartoonEnd();
        });
    }

    Storyboard* storyboard = AnimatingStoryboard();
    // Starts when the voice-overs have ended.
    Ref<LetterTask> task = _currentLetterTask;
    AddFade(storyboard, CartoonPreviewAnimationTime, delay, [task](float v) {
        if (task && task->NextAnimalPreview) task->NextAnimalPreview->color = Color(1, 1, 1, v);
    });
    Ref<GamePage> self = this;
    storyboard->Completed.Add(this, [self, letter](Storyboard*) {
        if (self) self->OnCartoonPreviewShown(letter);
    });
    storyboard->Begin();
}

void GamePage::OnCartoonPreviewShown(const std::string& letter) {
    if (_left) return;
    const bool counting = !LetterSet::HasCartoon(letter);
    if (_appMediaPlayer && !counting)
        _appMediaPlayer->PlayCartoonSound(std::string(SoundNames::CartoonSounds) +
                                          LetterSet::SoundLetter(letter));
    if (_currentCartoon) _currentCartoon->SetAlpha(1);
    if (LetterTask* task = _currentLetterTask.Get()) {
        if (task->NextAnimalPreview) task->NextAnimalPreview->color = Color(1, 1, 1, 0);
        // A number's name stays up while its animals are counted.
        if (task->WordController && !counting) task->WordController->HideText();
        if (task->LetterSprite) task->LetterSprite->SetEnabled(false);
    }
    if (_currentCartoon) _currentCartoon->timeScale = 1;
    _cashedSleepTimeOut = Screen::GetSleepTimeout();
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    // Asked once: a task manager may hand out letters from a queue.
    // The capitals' order is the task manager's; the other sets run in their own order.
    const bool capital = _lettersData.GetNameByLetter(_currentLetter).size() > 0;
    _nextLetter = !capital       ? LetterSet::Next(_currentLetter)
                  : TasksManager ? TasksManager->GetNextLetter(_lettersData, _currentLetter)
                                 : _lettersData.GetNextLetter(_currentLetter);
    // A frame later: this frame already starts the cartoon and its sound.
    if (LetterSet::Parse(_nextLetter) && (_currentCartoon || counting))
        StartRoutine(PrepareInBackgroundNextFrame(_nextLetter));
    if (counting) {
        StartRoutine(CountAnimals(letter));
        return;
    }
    // Without a cartoon the page must still go on.
    if (!_currentCartoon) OnCartoonEnd();
}

Vector3 GamePage::CountedPlace(int i, int count) {
    // Rows of three, the last row centred; the group centred a little above the middle.
    const int rows = (count + 2) / 3, row = i / 3, inRow = std::min(3, count - row * 3);
    const float x = (static_cast<float>(i % 3) - static_cast<float>(inRow - 1) / 2) * 3.5f;
    const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * 2.7f + 0.4f;
    return {x, y, 0};
}

Routine GamePage::CountAnimals(std::string letter) {
    const auto character = LetterSet::Parse(letter);
    const int count = character ? character->c - '0' : 0;
    const std::string animal = LetterSet::AnimalOf(letter);
    Sprite* still = animal.empty() ? nullptr : LoadAsset<Sprite>("Animals/Stills/" + animal);
    Release(_countedObject);
    _countedObject = Entity::Create("Counted Animals", ItemsParent.Get());
    Storyboard* pops = GetEntity()->AddComponent<Storyboard>();
    for (int i = 0; i < count; ++i) {
        Entity* e = Entity::Create("Animal " + std::to_string(i + 1), _countedObject.Get());
        auto* renderer = e->AddComponent<SpriteRenderer>();
        renderer->sprite = still;
        renderer->sortingOrder = 30;
        Transform* t = e->GetTransform();
        t->SetLocalPosition(CountedPlace(i, count));
        t->SetLocalScale({0, 0, 1});
        Ref<Transform> place = t;
        // Pops up a little past its size and settles.
        AddFade(pops, 0.35f, static_cast<float>(i) * CountingStep, [place](float v) {
            const float s = CountedScale * v * (1 + 0.25f * std::sin(3.14159265f * v));
            if (place) place->SetLocalScale({s, s, 1});
        });
    }
    pops->Begin();
    // One, two, three: a rising note with each animal (the numbers' names are not
    // recorded yet); zero has a friendly one for its empty meadow.
    for (int i = 1; i <= std::max(count, 1); ++i) {
        if (_appMediaPlayer)
            _appMediaPlayer->PlaySound(std::string(SoundNames::AppearingSoundsPath) +
                                       std::to_string(i));
        co_await WaitSeconds{CountingStep};
    }
    co_await WaitSeconds{CountingRest};
    Release(_countedObject);
    OnCartoonEnd();
}

void GamePage::OnCartoonEnd() {
    if (_cartoonEnded || _left) return;
    _cartoonEnded = true;
    Screen::SetSleepTimeout(_cashedSleepTimeOut);
    _currentLetter = _nextLetter;
    if (!LetterSet::Parse(_currentLetter)) {
        Log::Error("GamePage: the task manager gave no next letter; the page stops here", this);
        return;
    }
    ++_lettersPlayed;
    // The finished letter's voice-overs are said; the cache would otherwise keep every
    // letter's.
    if (_appMediaPlayer) {
        for (std::string_view folder :
             {SoundNames::VoiceOversLetterNamesPath, SoundNames::VoiceOversLetterSoundsPath,
              SoundNames::VoiceOversAnimalNamesPath})
            _appMediaPlayer->ReleaseSounds(folder);
    }
    // The defined point where the next letter's assets are all in, however far the
    // background loads got (and, where they come in packs, once its pack is in).
    WhenLetterAvailable(_currentLetter, [this] {
        Prepare(_currentLetter);
        _currentCartoon = nullptr;
        Release(_cartoonObject);
        StartNextLetter();
        // Freeing the last letter's templates and giving its pictures' pages back costs a
        // few milliseconds: in the next frame, not on top of this one's new letter.
        StartRoutine(SweepNextFrame());
    });
}

Routine GamePage::SweepNextFrame() {
    co_await WaitNextFrame{};
    Engine::Current().Assets().UnloadUnusedAssets();
}

void GamePage::StartNextLetter() {
    const std::string name = LetterSet::TaskName(_currentLetter);
    if (_appMediaPlayer)
        _appMediaPlayer->PlayCustomBackgroundMusic(
            std::string(1, LetterSet::SoundLetter(_currentLetter)));
    LoadCurrentPattern(_currentLetter, true);
    if (_currentLetterTask) {
        _currentLetterTask->InitTask(DraggablePoint.Get(), CurveHint.Get(), name, true,
                                     PatternMaterialReference.Get());
    }
}

void GamePage::OnNavigatedFrom() {
    PageBase::OnNavigatedFrom();
    // The scene goes a frame or more later: no appearing sound, still picture, cartoon or
    // next letter may start in between, and the bot lets go.
    _left = true;
    StopAllRoutines();
    for (Storyboard* storyboard : GetEntity()->GetComponents<Storyboard>())
        storyboard->Stop();
    _animatingStoryboard = nullptr;
    if (auto* bot = GetEntity()->GetComponent<TracingBot>()) bot->SetEnabled(false);
    if (DraggablePoint) DraggablePoint->IsListenPointers = false;
    if (_appMediaPlayer) _appMediaPlayer->StopAllSounds();
    if (_currentLetterTask) _currentLetterTask->StopAll();
    Screen::SetSleepTimeout(_cashedSleepTimeOut);
    _currentLetterTask = nullptr;
    _currentCartoon = nullptr;
    Release(_patternObject);
    Release(_cartoonObject);
    Release(_countedObject);
    // The loading screen covers the page by now. The backgrounds would otherwise keep
    // two large pictures after the sweep below, and nothing sweeps on the next page.
    if (Background1) Background1->sprite = nullptr;
    if (Background2) Background2->sprite = nullptr;
    _prepared.clear();
    // Loads still running arrive after the sweep below: once the last is in, sweep again
    // (what the menu shows is held by its objects and stays).
    AssetStore& store = Engine::Current().Assets();
    auto running = std::make_shared<int>(0);
    for (const AssetLoadPtr& load : _loads) {
        if (load->IsDone()) continue;
        ++*running;
        load->Completed += [running](AssetLoad*) {
            if (--*running == 0) Engine::Current().Assets().UnloadUnusedAssets();
        };
    }
    _loads.clear();
    _templatesToLoad.clear();
    _toRequest.clear();
    ++_preparation;
    store.UnloadUnusedAssets();
}

void GamePage::SetTasksManager(Ref<DefaultGameTasksManager> tasksManager) {
    if (!tasksManager) {
        Log::Warning("GamePage: SetTasksManager needs a task manager; keeping the current one",
                     this);
        return;
    }
    TasksManager = std::move(tasksManager);
}

}  // namespace tw
