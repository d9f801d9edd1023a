/*
 * Slides a wide background, cut into parts with one anchor each, until the wanted part stands in
 * the middle of the view. InitMap turns the stored progress into the letter buttons' looks and
 * centres the target letter's part; a touch passes from OnPointerManipulated through HandlePointer
 * to MoveMap, which writes the background's position. IsMapBusy shuts touches out during a glide,
 * MapMove marks a drag or a requested move, and _actionsBlocked records whether the letters ignore
 * taps. Code that blocks the letters relies on the completion callback of the following move to
 * release them, so that callback must be passed along.
 */
#include "menu/MapControllerPopUp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "menu/LoadLevelButton.h"
#include "menu/OptionsProvider.h"
#include "menu/StickerBook.h"
#include "menu/TapHintController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Time.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "ui/PointerManipulationReporterBase.h"
#include "ui/Stretch.h"

namespace tw {

TW_REGISTER_TYPE(MapControllerPopUp) {
    type.Field("PointerManipulationReporter", &MapControllerPopUp::PointerManipulationReporter)
        .Field("TapHintController", &MapControllerPopUp::TapHintController)
        .Field("Background", &MapControllerPopUp::Background)
        .Field("LoadLevelButtons", &MapControllerPopUp::LoadLevelButtons)
        .Field("BackgroundTransforms", &MapControllerPopUp::BackgroundTransforms)
        .Field("SpeakersGraphic", &MapControllerPopUp::SpeakersGraphic)
        .Field("StickerBook", &MapControllerPopUp::StickerBook);
}

namespace {

// Distances are fractions of the screen's width, measured from the drag's start. On a screen 1000
// pixels wide, 360 pixels turn the page at any speed, 80 pixels only when the finger lifts within
// 0.4 seconds, and beyond 100 pixels the letters stop taking taps.
constexpr float kSwipeDistance = 0.35f;
constexpr float kQuickSwipeDistance = 0.07f;
constexpr float kQuickSwipeSeconds = 0.4f;
constexpr float kBlockDistance = 0.1f;
// Multiplied by the frame time, this is the share of the remaining distance one drag step covers:
// about 8 percent at 60 frames a second, and the whole of it from 0.2 seconds a frame.
constexpr float kDragFollow = 5.0f;
constexpr size_t kQueueLimit = 10;

// LettersCount itself is accepted: as a target index it lies past the last letter, which
// GetTargetPartIndex reads as a finished map.
int Clamped(int value, const char* what) {
    const int clamped = std::clamp(value, 0, OptionsProvider::LettersCount);
    if (clamped != value) {
        Log::Warning("Level map: " + std::string(what) + " " + std::to_string(value) +
                     " is outside 0.." + std::to_string(OptionsProvider::LettersCount) +
                     "; using " + std::to_string(clamped));
    }
    return clamped;
}

}  // namespace

MapControllerPopUp::MapControllerPopUp() = default;

// The outer index is the part, the same as in BackgroundTransforms; the numbers are letters
// counted from 1, while LoadLevelButtons and the letter indexes count from 0. Both lists must keep
// the same order of parts.
const std::vector<std::vector<int>>& MapControllerPopUp::BackgroundIndexesMap() {
    static const std::vector<std::vector<int>> map = {{1, 2, 3, 4},         {5, 6, 7, 8},
                                                      {9, 10, 11, 12},      {13, 14, 15, 16, 17},
                                                      {18, 19, 20, 21, 22}, {23, 24, 25, 26}};
    return map;
}

void MapControllerPopUp::OnCreate() {
    // The opening animation is off only while the base class creates itself; the configured value
    // is put back afterwards.
    const bool animate = AnimateOpenClose;
    AnimateOpenClose = false;
    PopUpBase::OnCreate();
    AnimateOpenClose = animate;
}

void MapControllerPopUp::Start() {
    PopUpBase::Start();
    // The member TapHintController hides the class of the same name inside this class, hence the
    // tw:: before the type.
    if (tw::TapHintController* hint = TapHintController.Get())
        hint->OnTickAction.Add(this, [this] { InitHint(); });
    if (PointerManipulationReporterBase* reporter = PointerManipulationReporter.Get()) {
        reporter->Manipulated.Add(this, &MapControllerPopUp::OnPointerManipulated);
        _subscribed = true;
    }
}

void MapControllerPopUp::OnEnable() {
    Relist();
    // Reopening returns to the target letter's part even if the map was swiped elsewhere before
    // closing. The release is forced because the letters may already count as released while the
    // figures of this part are still frozen.
    MoveToCurrentPart(true, [this] { SwitchMapInteraction(false, true); });
    // A child who waits is shown the next letter too, not only one who touched the map.
    if (tw::TapHintController* hint = TapHintController.Get(); hint && !_isMapCompleted)
        hint->RestartHintTimer();
}

void MapControllerPopUp::OnDisable() {
    PopUpBase::OnDisable();
    Unlist();
    if (tw::TapHintController* hint = TapHintController.Get()) hint->StopHintTimer();
    // A stopped glide never reaches the lines that clear its flags, so both are cleared here; left
    // set, they would make the next opening ignore touches.
    StopMapRoutines();
    MapMove = false;
    IsMapBusy = false;
}

void MapControllerPopUp::Close(std::function<void()> onComplete) {
    (void)onComplete;  // the map is kept for the next opening, never destroyed
    // Hidden before the listeners run: the menu page answers OnCloseAction by taking the map out
    // of its popup list and unfreezing the title figures.
    GetEntity()->SetActive(false);
    OnCloseAction.Invoke();
}

// True means the close request was used up by the open sticker book and the map itself stays.
bool MapControllerPopUp::CloseOwnLayer() {
    if (!StickerBook || !StickerBook->IsOpen()) return false;
    StickerBook->Close();
    return true;
}

// Finds the part that lists the target letter: index 12 is number 13, which is in part 3. An index
// beyond the table, such as 26, marks the map completed, which switches the hints off, and falls
// back to part 0.
int MapControllerPopUp::GetTargetPartIndex() {
    const auto& parts = BackgroundIndexesMap();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (std::find(parts[i].begin(), parts[i].end(), _targetLetterIndex + 1) != parts[i].end())
            return static_cast<int>(i);
    }
    _isMapCompleted = true;
    return 0;
}

void MapControllerPopUp::InitMap(int openLevelsCount, int targetLevelIndex) {
    _openLevels = Clamped(openLevelsCount, "OpenLevels");
    _targetLetterIndex = Clamped(targetLevelIndex, "the target letter");
    for (size_t i = 0; i < LoadLevelButtons.size(); ++i) {
        LoadLevelButton* button = LoadLevelButtons[i].Get();
        if (!button) continue;
        const int index = static_cast<int>(i);
        // With 5 open levels, indexes 0 to 4 look passed, 5 is next and 6 onwards are locked.
        if (index < _openLevels) {
            button->SetPassed();
        } else if (index == _openLevels) {
            button->SetNext();
            _nextLetterIndex = index;
        } else {
            // A tap on a locked letter leads back to the target part and then shows the hand. If
            // that part is already in view, the move completes at once and the hint follows within
            // the same tap.
            button->SetDisabled([this] {
                MoveToCurrentPart(false, [this] {
                    SwitchMapInteraction(false, true);
                    InitHint();
                });
            });
        }
    }
    // Blocking first freezes the figures that the new looks may have started, and makes sure the
    // unforced release below is not skipped. After it only the letters of the centred part are
    // unfrozen.
    SwitchMapInteraction(true, false);
    MoveToCurrentPart(true, [this] { SwitchMapInteraction(false, false); });
}

// Replaces any move under way; the callbacks of the stopped routines do not run, so the one given
// here has to restore the map's state.
void MapControllerPopUp::MoveToCurrentPart(bool immediately, std::function<void()> onComplete) {
    MapMove = true;
    IsMapBusy = true;
    StopMapRoutines();
    const int target = GetTargetPartIndex();
    CenterMap(target, immediately || target == _currentPartIndex, std::move(onComplete));
}

RectTransform* MapControllerPopUp::BackgroundRect() const {
    const UIImage* image = Background.Get();
    return image ? image->GetEntity()->GetRectTransform() : nullptr;
}

// Compares anchors in world space but returns the local position, which is what the background is
// moved by. On equal distances the earlier anchor wins; without anchors the result keeps its
// defaults.
MapControllerPopUp::Nearest MapControllerPopUp::GetNearestPoint(Vector3 worldPosition) const {
    Nearest best;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < BackgroundTransforms.size(); ++i) {
        const RectTransform* anchor = BackgroundTransforms[i].Get();
        if (!anchor) continue;
        const Vector3 p = anchor->GetPosition();
        const float d = Vector2::Distance({p.x, p.y}, {worldPosition.x, worldPosition.y});
        if (d < bestDistance) {
            bestDistance = d;
            best.index = static_cast<int>(i);
            best.localPosition = anchor->GetLocalPosition();
        }
    }
    return best;
}

float MapControllerPopUp::HalfViewWidth() const {
    // The canvas may be wider than a part's 2048 units: a phone held sideways shows the
    // parts' whole height and more of their neighbours, and the map's ends stay at the
    // screen's edges.
    const RectTransform* view = BackgroundRect();
    const Transform* parent = view ? view->GetParent() : nullptr;
    const float width =
        parent && parent->IsRect() ? static_cast<const RectTransform*>(parent)->GetRect().width : 0;
    return width > 2 * HalfScreenXResolutionDefault ? width / 2 : HalfScreenXResolutionDefault;
}

void MapControllerPopUp::LateUpdate() {
    if (IsMapBusy || MapMove) return;
    RectTransform* view = BackgroundRect();
    if (!view) return;
    // The glides and drags clamp as they move; a new screen size moves the ends under a
    // map at rest, so it is clamped here too.
    const float half = HalfViewWidth();
    Vector3 at = view->GetLocalPosition();
    // Keeps x between half minus the map's width and minus half. With a half of 1024 and a map
    // 12288 wide that is -11264 to -1024. If the map is narrower than the view, the outer min wins
    // and x is -half.
    const float x = std::min(-half, std::max(half - view->GetRect().width, at.x));
    if (x == at.x) return;
    at.x = x;
    view->SetLocalPosition(at);
}

float MapControllerPopUp::PartPosition(int part) const {
    if (part < 0 || part >= static_cast<int>(BackgroundTransforms.size())) return 0;
    const RectTransform* anchor = BackgroundTransforms[part].Get();
    // Negated because the background moves against the anchor: an anchor at x 3072 is centred when
    // the background stands at -3072.
    return anchor ? -anchor->GetLocalPosition().x : 0;
}

void MapControllerPopUp::CenterMap(int part, bool immediately, std::function<void()> onComplete) {
    RectTransform* view = BackgroundRect();
    const RectTransform* anchor = part >= 0 && part < static_cast<int>(BackgroundTransforms.size())
                                      ? BackgroundTransforms[part].Get()
                                      : nullptr;
    if (!view || !anchor) {
        Log::Warning(GetEntity()->GetName() + ": the map has no background or no anchor for part " +
                         std::to_string(part),
                     this);
        // Even without a move the flags are cleared and the callback runs, or the map would stay
        // busy and its letters blocked.
        MapMove = false;
        IsMapBusy = false;
        if (onComplete) onComplete();
        return;
    }
    const Nearest nearest = GetNearestPoint(anchor->GetPosition());
    const Vector3 destination = -nearest.localPosition;
    if (immediately) {
        // Kept from showing past the map's ends, as the glides are.
        const float half = HalfViewWidth();
        Vector3 at = destination;
        at.x = std::min(-half, std::max(half - view->GetRect().width, at.x));
        view->SetLocalPosition(at);
        MapMove = false;
        IsMapBusy = false;
        _currentPartIndex = part;
        if (onComplete) onComplete();
        return;
    }
    IsMapBusy = true;
    _currentPartIndex = part;
    LaunchRoutine(MoveMap(view, destination, true, part, true, false, std::move(onComplete)));
}

// With up set it glides over many frames; without it, it makes one step towards the finger. The
// target is first clamped to the map's ends, and a clamped target also makes the first or last
// part current, whatever index was passed.
Routine MapControllerPopUp::MoveMap(Ref<RectTransform> view, Vector3 newPosition, bool up,
                                    int newIndex, bool unblockFinish, bool centerOnFinish,
                                    std::function<void()> onComplete) {
    RectTransform* v = view.Get();
    if (!v) co_return;
    newPosition.y = 0;
    const float w = v->GetRect().width;
    const float half = HalfViewWidth();
    if (newPosition.x - half < -w) {
        newPosition.x = half - w;
        newIndex = static_cast<int>(BackgroundTransforms.size()) - 1;
    }
    if (newPosition.x > -half) {
        newPosition.x = -half;
        newIndex = 0;
        _currentPartIndex = 0;
    } else {
        _currentPartIndex = newIndex;
    }
    if (!up) {
        _time = 1;
        const float fraction = std::min(Time::DeltaTime() * kDragFollow, 1.0f);
        v->SetLocalPosition(Vector3::Lerp(v->GetLocalPosition(), newPosition, fraction));
    } else {
        _time = 0;
        while (true) {
            // Read again after each wait, since the background may be destroyed between frames.
            v = view.Get();
            // Each frame moves from the present position by a share equal to the seconds elapsed,
            // so the glide starts slowly, speeds up and lands after one second at the latest. It
            // ends within one unit of the target without snapping.
            if (!v || std::fabs(v->GetLocalPosition().x - newPosition.x) <= 1) break;
            v->SetLocalPosition(
                Vector3::Lerp(v->GetLocalPosition(), newPosition, std::min(_time, 1.0f)));
            _time += Time::DeltaTime();
            co_await WaitNextFrame{};
        }
    }
    if (unblockFinish) {
        IsMapBusy = false;
        MapMove = false;
    }
    if (centerOnFinish) {
        const int part = _currentPartIndex;
        const RectTransform* anchor =
            part >= 0 && part < static_cast<int>(BackgroundTransforms.size())
                ? BackgroundTransforms[part].Get()
                : nullptr;
        if (anchor && view) {
            // The callback moves on to this second glide, so it runs once, after the final
            // centring, and not at the end of this routine.
            LaunchRoutine(MoveMap(view, -anchor->GetLocalPosition(), true, part, true, false,
                                  std::move(onComplete)));
            co_return;
        }
    }
    if (onComplete) onComplete();
}

void MapControllerPopUp::LaunchRoutine(Routine routine) {
    // Every drag step adds a handle, finished or not, so the queue is trimmed once it holds more
    // than 10, oldest first. A routine still running is stopped and its callback is lost.
    if (_moveRoutineQueue.size() > kQueueLimit) {
        for (int i = 0; i < MaxRoutinesCount && !_moveRoutineQueue.empty(); ++i) {
            RoutineHandle oldest = _moveRoutineQueue.front();
            _moveRoutineQueue.pop_front();
            if (oldest.IsRunning()) StopRoutine(oldest);
        }
    }
    RoutineHandle handle = StartRoutine(std::move(routine));
    _moveRoutineQueue.push_back(handle);
}

void MapControllerPopUp::StopMapRoutines() {
    // Taken out first: stopping a routine may not start another, but the queue stays sound
    // if it does.
    std::deque<RoutineHandle> queued;
    queued.swap(_moveRoutineQueue);
    for (const RoutineHandle& handle : queued) {
        if (handle.IsRunning()) StopRoutine(handle);
    }
}

void MapControllerPopUp::SwitchMapInteraction(bool block, bool force) {
    // Force is for when the state is unchanged but the part is not. A quick swipe over 0.08 of the
    // screen never blocks the letters, so an unforced release would return here and leave the new
    // part's figures frozen.
    if (block == _actionsBlocked && !force) return;
    _actionsBlocked = block;
    if (SkeletonGraphic* speaker = SpeakersGraphic.Get()) speaker->freeze = block;
    for (const Ref<LoadLevelButton>& ref : LoadLevelButtons) {
        if (LoadLevelButton* button = ref.Get()) {
            button->IsButtonBlocked = block;
            if (block) button->SetAnimationsState(true, false);
        }
    }
    if (block) return;
    const auto& parts = BackgroundIndexesMap();
    if (_currentPartIndex < 0 || _currentPartIndex >= static_cast<int>(parts.size())) return;
    // Only the current part's figures are set going again; those of the other parts stay frozen
    // until their part is centred.
    for (int number : parts[_currentPartIndex]) {
        const size_t i = static_cast<size_t>(number - 1);
        if (i < LoadLevelButtons.size()) {
            if (LoadLevelButton* button = LoadLevelButtons[i].Get())
                button->SetAnimationsState(false, false);
        }
    }
}

void MapControllerPopUp::InitHint() {
    if (_isMapCompleted) return;
    tw::TapHintController* hint = TapHintController.Get();
    if (!hint) return;
    // The timer first: its restart stops the hand, so the hand shown next stays until
    // the next touch or the next tick.
    hint->RestartHintTimer();
    // The hand is shown only while the target letter's part is in view; elsewhere just the timer
    // has been restarted.
    if (GetTargetPartIndex() != _currentPartIndex) return;
    if (StickerBook && StickerBook->IsOpen()) return;
    if (_nextLetterIndex < 0 || _nextLetterIndex >= static_cast<int>(LoadLevelButtons.size()))
        return;
    const LoadLevelButton* next = LoadLevelButtons[_nextLetterIndex].Get();
    const UIImage* letter = next ? next->LetterImage.Get() : nullptr;
    if (letter) hint->ShowHint(letter->GetEntity());
}

// Puts a screen point into the space of the background's own local position, so the two can be
// subtracted and added during a drag.
Vector2 MapControllerPopUp::CenteredPosition(Vector3 screen) const {
    const RectTransform* view = BackgroundRect();
    const Transform* parent = view ? view->GetParent() : nullptr;
    if (!parent) {
        const Vector2 half = Stretch::ScreenSize() * 0.5f;
        return {screen.x - half.x, screen.y - half.y};
    }
    const Vector3 local = parent->InverseTransformPoint(screen);
    return {local.x, local.y};
}

void MapControllerPopUp::OnPointerManipulated(Object*, const PointerList& pointers) {
    for (const Pointer& pointer : pointers) {
        // Tested for each pointer, because lifting one finger can start a glide and the remaining
        // pointers of the same batch must then be ignored.
        if (IsMapBusy || _coveredByPopUp) continue;
        if (StickerBook && StickerBook->IsOpen()) continue;
        HandlePointer(pointer);
    }
}

void MapControllerPopUp::StartDrag(const Pointer& pointer) {
    const RectTransform* view = BackgroundRect();
    const Vector3 p = view ? view->GetLocalPosition() : Vector3{};
    // The offset keeps the map under the finger: with the map at -3000 and the finger at 200 it is
    // -3200, so a finger moved to 150 asks for -3050.
    _drugAndDropDelta = Vector2{p.x, p.y} - CenteredPosition(pointer.Position());
    _dragStartX = pointer.Position().x;
    _dragStartTime = static_cast<float>(Time::RealtimeSinceStartup());
}

void MapControllerPopUp::HandlePointer(const Pointer& pointer) {
    if (tw::TapHintController* hint = TapHintController.Get()) hint->RestartHintTimer();
    if (!GetEntity()->ActiveInHierarchy()) return;
    const Vector3 position = pointer.Position();
    // A finger that moves sideways by more than one pixel takes over the drag from the previous
    // one; the drag's start and offset are taken anew so the map does not jump.
    if (std::fabs(pointer.Delta().x) > 1 && pointer.Id() != _indexOfActiveTouch && !IsMapBusy) {
        _indexOfActiveTouch = pointer.Id();
        StartDrag(pointer);
    }
    if (pointer.Id() != _indexOfActiveTouch) return;
    if (MapMove) {
        const float screenWidth = std::max(Stretch::ScreenSize().x, 1.0f);
        const float d = std::fabs(_dragStartX - position.x) / screenWidth;
        if (pointer.Action() == PointerActionEnum::Up) {
            // Set before the glide starts, so no touch interferes until the glide clears it.
            IsMapBusy = true;
            const float held = static_cast<float>(Time::RealtimeSinceStartup()) - _dragStartTime;
            const bool swipe =
                d > kSwipeDistance || (held < kQuickSwipeSeconds && d > kQuickSwipeDistance);
            const int last = static_cast<int>(BackgroundTransforms.size()) - 1;
            if (swipe && last >= 0) {
                StopMapRoutines();
                if (d < 1) {
                    // Moving the finger left brings the next part, moving it right the previous
                    // one; at either end the index stays and the map glides back.
                    if (position.x < _dragStartX) {
                        if (_currentPartIndex < last) ++_currentPartIndex;
                    } else if (_currentPartIndex > 0) {
                        --_currentPartIndex;
                    }
                } else {
                    // The part under the middle of the screen.
                    const RectTransform* view = BackgroundRect();
                    const Transform* parent = view ? view->GetParent() : nullptr;
                    _currentPartIndex =
                        GetNearestPoint(parent ? parent->GetPosition() : Vector3{}).index;
                }
                const int part = std::clamp(_currentPartIndex, 0, last);
                const RectTransform* anchor = BackgroundTransforms[part].Get();
                if (anchor) {
                    LaunchRoutine(MoveMap(BackgroundRect(), -anchor->GetLocalPosition(), true, part,
                                          true, true,
                                          [this] { SwitchMapInteraction(false, true); }));
                }
            } else if (last >= 0) {
                const RectTransform* anchor = BackgroundTransforms[_currentPartIndex].Get();
                const int part =
                    anchor ? GetNearestPoint(anchor->GetPosition()).index : _currentPartIndex;
                // Too short or too slow for a swipe, so the map settles again. The release is
                // unforced: a drag that never passed the blocking distance has nothing to undo.
                CenterMap(part, false, [this] { SwitchMapInteraction(false, false); });
            }
            MapMove = false;
        } else {
            // Once this is a clear drag, the letter under the finger must not open when the finger
            // lifts.
            if (d > kBlockDistance) SwitchMapInteraction(true, false);
            if (std::fabs(position.x - _dragStartX) > 1 && pointer.Delta().x != 0) {
                const Vector2 to = CenteredPosition(position) + _drugAndDropDelta;
                LaunchRoutine(MoveMap(BackgroundRect(), Vector3{to.x, to.y, 0}, false,
                                      _currentPartIndex, false, false, nullptr));
            }
        }
    }
    // Arms the drag on the first move; the next event starts moving the map. The active id is not
    // cleared on lifting, so a new touch with the same id skips the takeover above and gets its
    // fresh start here.
    if (!MapMove && pointer.Action() == PointerActionEnum::Move) {
        StartDrag(pointer);
        MapMove = true;
    }
}

}  // namespace tw
