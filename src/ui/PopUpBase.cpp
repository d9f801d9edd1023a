/*
 * Carries a popup from creation to destruction. OnCreate lists it and starts a routine that waits
 * out the first frame and then slides the panel in; a button tap goes through Finish, which
 * records the result and, with CloseOnResult, leads through CloseAndDestroy to Close, where the
 * reverse slide ends in a callback. _state decides which of these steps may still act, _result
 * fixes the outcome once set, and one list shared by all popups records which are open.
 */
#include "ui/PopUpBase.h"

#include "platform/scene/RectTransform.h"

#include <algorithm>
#include <memory>
#include <string>

#include "animation/DoubleAnimation.h"
#include "animation/Eases.h"
#include "animation/Storyboard.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Screen.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_ENUM(PopUpResult, {"None", 0}, {"Ok", 1}, {"Cancel", 2}, {"Later", 3}, {"Close", 4},
                 {"Dismissed", 5})
TW_REGISTER_TYPE(PopUpBase) {
    type.Field("MaxAlphaForGrayBackground", &PopUpBase::MaxAlphaForGrayBackground)
        .Field("CloseOnResult", &PopUpBase::CloseOnResult);
}

namespace {

// A static inside a function is built on first use, so the list exists whenever the first popup
// asks for it.
std::vector<Ref<PopUpBase>>& Stack() {
    static std::vector<Ref<PopUpBase>> stack;
    return stack;
}

// One slide: local y of `target` from `from` to `to`, and the progress handlers fed
// through `progress`, both on the same ease curve over the same time.
Storyboard* Slide(Entity* host, Transform* target, float from, float to, EasingMode mode,
                  float amplitude, std::function<void(float)> progress) {
    auto* board = host->AddComponent<Storyboard>();
    auto move = std::make_shared<DoubleAnimation>();
    auto fade = std::make_shared<DoubleAnimation>();
    // Each animation gets its own ease object because the ease is moved into it. Equal settings
    // and duration keep the movement and the dimming in step.
    for (auto* a : {move.get(), fade.get()}) {
        auto ease = MakeEase<BackEase>(mode);
        ease->Amplitude = amplitude;
        a->SetEasingFunction(std::move(ease));
        a->Duration = TimeSpan::FromSeconds(PopUpBase::AnimationSeconds);
    }
    move->From = from;
    move->To = to;
    // The handler holds a Ref and tests it on each tick, since the sliding object may be destroyed
    // while the storyboard runs.
    Ref<Transform> t = target;
    move->Tick.Add(host, [t](float y) {
        if (Transform* tr = t.Get()) {
            const Vector3 p = tr->GetLocalPosition();
            tr->SetLocalPosition({p.x, y, 0});
        }
    });
    fade->From = 0;
    fade->To = 1;
    fade->Tick.Add(host, std::move(progress));
    board->Children.push_back(move);
    board->Children.push_back(fade);
    return board;
}

}  // namespace

// Returns the live list, not a copy. Closing a popup erases from it, so a loop that closes popups
// must walk its own copy.
const std::vector<Ref<PopUpBase>>& PopUpBase::OpenPopUps() {
    auto& s = Stack();
    std::erase_if(s, [](const Ref<PopUpBase>& p) { return !p.Get(); });
    return s;
}

PopUpBase* PopUpBase::Topmost() {
    const auto& s = OpenPopUps();
    return s.empty() ? nullptr : s.back().Get();
}

bool PopUpBase::CloseTopmost() {
    PopUpBase* top = Topmost();
    if (!top) return false;
    // Close takes the popup off the list at once, so a second call during the slide out reaches
    // the next popup down.
    top->CloseAndDestroy(PopUpResult::Dismissed);
    return true;
}

void PopUpBase::OnClosedEvent() {
    ClosedEvent.Invoke();
}

void PopUpBase::OnCreate() {
    if (_refused) return;
    Stack().push_back(Ref<PopUpBase>(this));
    Transform* target = ObjectForOpenCloseAnimation();
    if (AnimateOpenClose && target) {
        // Sent before the wait, so the progress handlers are at their starting values from the
        // first frame.
        Progress(0);
        _openRoutine = StartRoutine(AnimateOpenRoutine());
    } else {
        _state = PopUpState::Open;
        Progress(1);
    }
}

Routine PopUpBase::AnimateOpenRoutine() {
    Ref<Transform> target = ObjectForOpenCloseAnimation();
    // Hidden for the rest of the frame, so the first layout never shows.
    if (Transform* t = target.Get()) t->GetEntity()->SetActive(false);
    co_await WaitEndOfFrame{};
    Transform* t = target.Get();
    // The target may have been destroyed or the popup closed during the wait; only one still in
    // Created goes on to open.
    if (!t || _state != PopUpState::Created) co_return;
    t->GetEntity()->SetActive(true);
    // Read again because the shared switch may have changed since OnCreate.
    if (AnimateOpenClose) {
        AnimateOpen(t);
    } else {
        _state = PopUpState::Open;
        Progress(1);
    }
}

void PopUpBase::Start() {
    FitCanvas();
}

void PopUpBase::FitCanvas() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    if (canvas->IsRootCanvas()) {
        canvas->FitToScreen();
        return;
    }
    // Inside a page's canvas the popup is laid out by it: cover the whole of it, so the
    // dimming layer hides the page and the panel centres on the screen.
    if (RectTransform* rect = GetEntity()->GetRectTransform()) {
        // Anchors from 0 to 1 with a zero size delta give the rect its parent's full size; the
        // remaining calls clear any offset, scale or rotation.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
        rect->SetLocalScale({1, 1, 1});
        rect->SetLocalRotation(Quaternion::Identity());
    }
}

float PopUpBase::SlideHeight() const {
    const float scaleY = GetTransform()->GetLocalScale().y;
    // Dividing by the scale turns pixels into local units: 1920 pixels at scale 0.5 give 3840,
    // which covers 1920 again once scaled. A zero scale counts as 1 to avoid dividing by zero.
    return static_cast<float>(Screen::Height()) / (scaleY != 0 ? scaleY : 1.0f);
}

void PopUpBase::AnimateOpen(Transform* target) {
    const float h = SlideHeight();
    const Vector3 p = target->GetLocalPosition();
    // Placed at the starting height before Begin, so the panel is not seen at its resting place
    // before the first tick.
    target->SetLocalPosition({p.x, h, 0});
    _state = PopUpState::Opening;
    Storyboard* board = Slide(GetEntity(), target, h, 0, EasingMode::EaseOut, 1.70158f,
                              [this](float v) { Progress(v); });
    board->Completed.Add(this, [this](Storyboard*) {
        // The test keeps a late completion from turning a popup that is already closing back to
        // Open.
        if (_state == PopUpState::Opening) _state = PopUpState::Open;
    });
    _openStoryboard = board;
    board->Begin();
}

void PopUpBase::Close(std::function<void()> onComplete) {
    // Stored before the early return for Closing, because the running storyboard reads this field
    // when it completes.
    _onPopupDestroy = onComplete;
    // Reports Dismissed only if there is no result yet; after a button tap it does nothing.
    RaiseResult(PopUpResult::Dismissed);
    Unlist();
    if (_state == PopUpState::Closing) return;  // the running close calls the new callback
    if (_state == PopUpState::Closed) {
        if (onComplete) onComplete();
        return;
    }
    Transform* target = ObjectForOpenCloseAnimation();
    // Still hidden for its first frame: nothing to slide back.
    const bool shown = _state != PopUpState::Created;
    if (_openRoutine.IsRunning()) StopRoutine(_openRoutine);
    if (Storyboard* open = _openStoryboard.Get()) open->Stop();
    _openStoryboard = nullptr;
    // A popup that is inactive in the scene, or still in Created, skips the slide and takes the
    // immediate path below.
    if (AnimateOpenClose && target && shown && GetEntity()->ActiveInHierarchy()) {
        _state = PopUpState::Closing;
        DisableTouches();
        // Closing while sliding in starts from where the panel and the dimming are, so
        // nothing jumps; from the open state this is y = 0 and progress 1.
        const float from = target->GetLocalPosition().y;
        const float start = _progress;
        // Scaling by the starting progress avoids a jump: closed at 0.6, the handlers get 0.6 at v
        // = 0, 0.3 at v = 0.5 and 0 at v = 1.
        Storyboard* board = Slide(GetEntity(), target, from, -SlideHeight(), EasingMode::EaseIn,
                                  1.0f, [this, start](float v) { Progress(start * (1.0f - v)); });
        board->Completed.Add(this, [this](Storyboard*) {
            _state = PopUpState::Closed;
            // Calls a copy, because the callback may deactivate the popup, and OnDisable then
            // empties _onPopupDestroy while this call is still running.
            if (auto callback = _onPopupDestroy) callback();
        });
        _closeStoryboard = board;
        board->Begin();
        return;
    }
    DisableTouches();
    _state = PopUpState::Closed;
    Progress(0);
    if (onComplete) onComplete();
}

void PopUpBase::CloseAndDestroy(PopUpResult result) {
    RaiseResult(result);
    Ref<Entity> self = GetEntity();
    // Captures a Ref to the entity instead of this, since the callback can run twice and the
    // entity may be gone by then.
    Close([self]() {
        if (Entity* e = self.Get()) {
            e->SetActive(false);
            Destroy(e);
        }
    });
}

void PopUpBase::Finish(PopUpResult result) {
    // With CloseOnResult off the popup stays up after its first result, and this test makes
    // further taps do nothing.
    if (_result != PopUpResult::None || _refused) return;
    RaiseResult(result);
    if (CloseOnResult) CloseAndDestroy(result);
}

void PopUpBase::RaiseResult(PopUpResult result) {
    if (_result != PopUpResult::None) return;
    // Set before the handlers run, so one that closes the popup from inside ResultEvent does not
    // raise a second result.
    _result = result;
    ResultEvent.Invoke(result);
}

void PopUpBase::Refuse(const char* what) {
    if (!_refused) {
        Log::Error(
            GetEntity()->GetName() + ": the template has no " + what + "; the popup is not shown",
            this);
    }
    _refused = true;
    Unlist();
    Entity* e = GetEntity();
    e->SetActive(false);
    // Outside a frame a destroy acts at once, under the feet of the code still making the
    // copy; then the maker (PopUpFactory) destroys it.
    if (Engine::Current().InFrame()) Destroy(e);
}

void PopUpBase::Progress(float progress) {
    _progress = progress;
    EnableDisableAnimationTick.Invoke(progress);
}

void PopUpBase::BindButton(Entity* button, PopUpResult result) {
    Button* control = button ? button->GetComponentInChildren<Button>(true) : nullptr;
    if (control) control->Click.Add(this, [this, result]() { Finish(result); });
}

void PopUpBase::Show(Entity* object, bool visible) {
    if (object) object->SetActive(visible);
}

void PopUpBase::Unlist() {
    std::erase_if(Stack(), [this](const Ref<PopUpBase>& p) { return !p.Get() || p.Get() == this; });
}

void PopUpBase::Relist() {
    if (_refused) return;
    // Removing first moves a popup that is already listed to the top instead of listing it twice.
    Unlist();
    Stack().push_back(Ref<PopUpBase>(this));
}

void PopUpBase::OnDisable() {
    // A popup deactivated before its close callback has run still owes it to the caller. The field
    // is emptied before the call, so a callback that deactivates the popup does not start itself
    // again from here.
    if (_onPopupDestroy) {
        auto callback = std::move(_onPopupDestroy);
        _onPopupDestroy = nullptr;
        callback();
    }
}

void PopUpBase::OnDestroy() {
    Unlist();
    // A popup destroyed without being closed gets its result here, ahead of ClosedEvent.
    RaiseResult(PopUpResult::Dismissed);
    if (!_closedRaised) {
        _closedRaised = true;
        OnClosedEvent();
    }
}

}  // namespace tw
