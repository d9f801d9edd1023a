#pragma once
// The base of every popup: a modal panel over the page that slides in from above the
// screen when it is created and slides out downwards when it is closed, while a gray
// dimming layer behind it fades in and out.
//
// Timing (stepped clock): on creation the sliding object is hidden until the end of that
// frame; from the next frame a storyboard runs 0.6 s: the panel's local y goes from H
// (the screen height in pixels / the popup's own local y scale) to 0 with a back ease
// out (amplitude 1.70158, so it overshoots a little below 0), and the same eased
// progress, 0 to 1 (briefly above 1), goes to EnableDisableAnimationTick. Close runs
// 0.6 s the other way: y from where the panel is (0 once open) to -H with a back ease in
// of amplitude 1, and the progress handlers get the open progress times 1 minus the
// eased close value. The completion callback runs when the close storyboard completes,
// one frame after its last value. With AnimateOpenClose off (or without an object to
// slide) the popup is open at once (progress 1) and Close runs its callback at once.
//
// Results: every popup raises ResultEvent exactly once: with the first button result
// (Finish), or Dismissed when it is closed or destroyed without one. ClosedEvent follows
// when the popup's scene object is destroyed. A popup never destroys itself on Close;
// the caller's callback does (CloseAndDestroy is that callback ready-made).
//
// Open popups: each popup joins a process-wide stack when it is created and leaves it
// when its close begins or it is destroyed. The back key closes the topmost
// (CloseTopmost); a page's popup list can wrap this stack (see OpenPopUps()).
//
// Templates: a concrete popup checks on creation that its template has the parts it
// needs (panel, dimming layer, buttons). Missing ones are logged with the popup's
// name and what is missing; the popup is then refused: not shown, out of the stack,
// its scene object deactivated and destroyed (by PopUpFactory when made outside a
// frame), so nothing is left over the page.

#include <functional>
#include <vector>

#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/Component.h"

namespace tw {

class Entity;
class Storyboard;
class Transform;

// How a popup ended, as ResultEvent reports it.
enum class PopUpResult {
    None = 0,       // not ended yet
    Ok = 1,         // the OK / Yes button
    Cancel = 2,     // the Cancel button
    Later = 3,      // the Later button
    Close = 4,      // the close cross or close button
    Dismissed = 5,  // closed (back key, code) or destroyed without a button
};
TW_DECLARE_ENUM(PopUpResult)

// Where a popup is in its life.
enum class PopUpState {
    Created = 0,  // waiting for the end of its first frame
    Opening = 1,  // sliding in
    Open = 2,
    Closing = 3,  // sliding out, touches off
    Closed = 4,   // close callback run; waiting for the caller to destroy it
};

class PopUpBase : public Component {
    TW_OBJECT(PopUpBase, Component)
public:
    // Duration of the slide in and of the slide out, seconds.
    static constexpr float AnimationSeconds = 0.6f;

    // Shared by all popups. Off: popups open and close without animation (setting it off
    // around the creation of one popup makes just that one appear at once).
    inline static bool AnimateOpenClose = true;

    // Alpha of the gray layer when fully open (designer-set; default 0.5).
    float MaxAlphaForGrayBackground = 0.5f;
    // Raised once, when the popup's scene object is destroyed.
    Event<> ClosedEvent;
    // The open progress: 0 to 1 while opening, 1 minus the close progress while closing.
    Event<float> EnableDisableAnimationTick;
    // Raised exactly once with how the popup ended (see above).
    Event<PopUpResult> ResultEvent;
    // A button result also closes the popup and destroys it afterwards (designer-set;
    // default true). Off: the caller closes it.
    bool CloseOnResult = true;

    // Closes the popup; `onComplete` (may be empty) runs when it has slid out, or at once
    // without animation. It may run a second time from the when-disabled handler if it
    // deactivates the popup: write it so that running twice does no harm. Closing again
    // while closing only replaces the callback.
    virtual void Close(std::function<void()> onComplete);
    // Close with a callback that deactivates and destroys the popup (what the navigation
    // does); ends it with `result` unless it has one.
    void CloseAndDestroy(PopUpResult result = PopUpResult::Dismissed);
    // The back key on this popup when it is the page's topmost: a layer of its own open
    // over it (the level map's sticker book) shuts first. True: the press was taken and
    // the popup stays. None in the base.
    virtual bool CloseOwnLayer() { return false; }

    PopUpState State() const { return _state; }
    // Created, opening or open: not closing or closed, and not refused.
    bool IsShowing() const { return _state <= PopUpState::Open && !_refused; }
    bool IsClosing() const { return _state == PopUpState::Closing; }
    // The template lacked a part it needs; the popup is going away.
    bool IsRefused() const { return _refused; }
    // None until the popup ends.
    PopUpResult Result() const { return _result; }

    // The open popups, bottom first (dead entries dropped).
    static const std::vector<Ref<PopUpBase>>& OpenPopUps();
    // The last opened popup still open, or none.
    static PopUpBase* Topmost();
    // The back key: CloseAndDestroy(Dismissed) on the topmost popup. False when none.
    static bool CloseTopmost();
    // Fits a canvas on the popup's own scene object to the screen (after moving it); a
    // canvas nested in a page's canvas covers that canvas.
    void FitCanvas();

protected:
    PopUpBase() = default;

    // Raises ClosedEvent.
    virtual void OnClosedEvent();
    // The transform that slides; none: the popup does not animate.
    virtual Transform* ObjectForOpenCloseAnimation() const = 0;
    // The concrete popup calls this after adding its OnTick to EnableDisableAnimationTick.
    void OnCreate() override;
    virtual Routine AnimateOpenRoutine();
    // Places the popup's own canvas over the screen again: the copy was placed under its
    // parent (local position zeroed) after its canvas first fitted itself.
    void Start() override;
    void OnDestroy() override;
    // Makes the popup ignore touches while it closes; nothing in the base.
    virtual void DisableTouches() {}
    void OnDisable() override;

    // Ends the popup with a button's result: raises ResultEvent (only the first result
    // counts) and, with CloseOnResult, closes and destroys it.
    void Finish(PopUpResult result);
    // Logs "<name>: the template has no <what>; the popup is not shown" and refuses the
    // popup (see above). For concrete popups' template checks in OnCreate, before the
    // base OnCreate.
    void Refuse(const char* what);
    // Raises the progress handlers with `progress`.
    void Progress(float progress);
    // A tap on the button (a Button control on `button` or below it) ends the popup with
    // `result`. None, or an object without a Button, is skipped.
    void BindButton(Entity* button, PopUpResult result);
    // Shows or hides a scene object (none is skipped).
    static void Show(Entity* object, bool visible);
    // For a popup kept across openings and shown and hidden by activation: leaves the
    // open stack while hidden and joins it again, on top, when shown.
    void Unlist();
    void Relist();

private:
    void AnimateOpen(Transform* target);
    void RaiseResult(PopUpResult result);
    float SlideHeight() const;

    std::function<void()> _onPopupDestroy;
    Ref<Storyboard> _openStoryboard;
    Ref<Storyboard> _closeStoryboard;
    RoutineHandle _openRoutine;
    PopUpState _state = PopUpState::Created;
    PopUpResult _result = PopUpResult::None;
    float _progress = 0.0f;  // the last open progress sent
    bool _refused = false;
    bool _closedRaised = false;
};

}  // namespace tw
