#pragma once
// The level map: a wide picture of six parts (screens) with the 26 letter buttons along
// its path, shown as a popup of the menu page. It is shown and hidden by activation and
// never destroyed: Close deactivates it and calls OnCloseAction.
//
// Parts and their letters (numbers A = 1): 0 A-D, 1 E-H, 2 I-L, 3 M-Q, 4 R-V, 5 W-Z.
//
// Layout: Background is the moving picture, its pivot on its left edge, in a parent 2048
// units wide centred on the screen; BackgroundTransforms are the six part anchors under it
// (the centre of each part). Showing part i puts the background at minus that anchor's
// local position; the background's x stays within [1024 - width, -1024].
//
// Moves, frame by frame (stepped clock):
//   - a drag follows the finger: each frame the background moves 5 x the frame time of
//     the way to where the finger holds it (at most all of it);
//   - a release is a swipe when the finger travelled more than 35 % of the screen width,
//     or more than 7 % within 0.4 s: the map glides to the next part (leftward) or the
//     previous one (rightward), keeping the first and last; otherwise it glides back;
//   - a glide lerps from where the background is with a fraction that grows by the frame
//     time from 0, so it lands on the part after about a second.
// The letter buttons are blocked during programmatic moves and drags beyond 10 % of the
// screen width. Touches are ignored while IsMapBusy is set or another popup covers the
// map (SetCoveredByPopUp).
//
// Opening (InitMap): the looks from the progress, then the map jumps to the part of the
// letter after the target (part 0, and no hints ever, when the target is Z). A tap on a
// locked letter glides there and then shows the tapping hand on the next letter. Every
// touch restarts the 7 s hint timer; when it runs out the hand shows on the next letter
// if its part is shown.
//
// Pointer positions are turned into the background parent's units before they are
// compared with the background, so the map stays under the finger on every screen size.
#include <deque>
#include <functional>
#include <vector>
#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Routine.h"
#include "ui/Pointer.h"
#include "ui/PopUpBase.h"

namespace tw {

class LoadLevelButton;
class PointerManipulationReporterBase;
class RectTransform;
class SkeletonGraphic;
class StickerBook;
class TapHintController;
class UIImage;

class MapControllerPopUp : public PopUpBase {
    TW_OBJECT(MapControllerPopUp, PopUpBase)
public:
    static constexpr float HalfScreenXResolutionDefault = 1024;
    static constexpr int MaxRoutinesCount = 5;
    static constexpr int PartsCount = 6;
    static constexpr const char* SpeakersOffAnimationName = "speakers_off";
    static constexpr const char* SpeakersOnAnimationName = "idle";

    MapControllerPopUp();

    // Designer-set.
    Ref<PointerManipulationReporterBase> PointerManipulationReporter;
    Ref<tw::TapHintController> TapHintController;
    // The sticker book on the map (our addition, may be unset): drags and the hand
    // wait while it is open.
    Ref<tw::StickerBook> StickerBook;
    Ref<UIImage> Background;
    std::vector<Ref<LoadLevelButton>> LoadLevelButtons;    // 26, A first
    std::vector<Ref<RectTransform>> BackgroundTransforms;  // 6 part anchors
    Ref<SkeletonGraphic> SpeakersGraphic;

    Action<> OnCloseAction;
    bool MapMove = false;
    bool IsMapBusy = false;

    // `openLevelsCount` letters completed, the map centred on the part of the letter after
    // letter number `targetLevelIndex`. Values outside 0..26 are clamped with a warning.
    void InitMap(int openLevelsCount, int targetLevelIndex);
    // Deactivates the map and calls OnCloseAction; `onComplete` is not called.
    void Close(std::function<void()> onComplete) override;
    // The back key shuts an open sticker book before the map.
    bool CloseOwnLayer() override;
    // Set by the page each frame: another popup lies over the map, touches are ignored.
    void SetCoveredByPopUp(bool covered) { _coveredByPopUp = covered; }

    void MoveToCurrentPart(bool immediately, std::function<void()> onComplete);
    void CenterMap(int part, bool immediately, std::function<void()> onComplete);
    // Keeps the map within its ends after the screen changed size (a window resized, a
    // tablet turned) while nothing moves it.
    void LateUpdate() override;
    void SwitchMapInteraction(bool block, bool force);
    void InitHint();
    void StopMapRoutines();
    int GetTargetPartIndex();

    int CurrentPartIndex() const { return _currentPartIndex; }
    int NextLetterIndex() const { return _nextLetterIndex; }
    bool IsMapCompleted() const { return _isMapCompleted; }
    bool ActionsBlocked() const { return _actionsBlocked; }
    int OpenLevels() const { return _openLevels; }
    int TargetLetterIndex() const { return _targetLetterIndex; }
    size_t QueuedRoutines() const { return _moveRoutineQueue.size(); }
    // The letter numbers of each part.
    static const std::vector<std::vector<int>>& BackgroundIndexesMap();
    // The background x that shows part `part` (from its anchor).
    float PartPosition(int part) const;
    // Half the width the map is seen through, in its units: at least
    // HalfScreenXResolutionDefault.
    float HalfViewWidth() const;

protected:
    Transform* ObjectForOpenCloseAnimation() const override { return nullptr; }
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Nearest {
        int index = 0;
        Vector3 localPosition;
    };
    Nearest GetNearestPoint(Vector3 worldPosition) const;
    Routine MoveMap(Ref<RectTransform> view, Vector3 newPosition, bool up, int newIndex,
                    bool unblockFinish, bool centerOnFinish, std::function<void()> onComplete);
    void LaunchRoutine(Routine routine);
    void OnPointerManipulated(Object* sender, const PointerList& pointers);
    void HandlePointer(const Pointer& pointer);
    Vector2 CenteredPosition(Vector3 screen) const;
    RectTransform* BackgroundRect() const;
    void StartDrag(const Pointer& pointer);

    int _openLevels = 0;
    int _targetLetterIndex = 0;
    int _nextLetterIndex = 0;
    int _currentPartIndex = 0;
    bool _actionsBlocked = false;
    bool _isMapCompleted = false;
    bool _coveredByPopUp = false;
    int _indexOfActiveTouch = 0;
    Vector2 _drugAndDropDelta;
    float _dragStartX = 0;
    float _dragStartTime = 0;
    float _time = 0;
    std::deque<RoutineHandle> _moveRoutineQueue;
    bool _subscribed = false;
};

}  // namespace tw
