/*
 * Turns pointer events into the start and end of a hold on a guarded button, or into a plain click
 * when the lock is off. Down and up go through OnPress, which checks the shared _pressedButton
 * before it calls Press or Unpress; drag end and pointer exit make the IsHeld check themselves.
 * Press starts the timer whose tick, in the base class, performs the action.
 */
#include "childlock/UIButtonLockable.h"

#include "animation/DispatcherTimer.h"
#include "childlock/UIChildLockBannerBase.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonLockable) {}

void UIButtonLockable::Press() {
    UIButtonLockableBase::Press();
    _pressedButton = GetEntity();
    SetUpLock();
    if (DispatcherTimer* timer = _unlockTimer.Get()) {
        timer->Interval = TimeSpan::FromMilliseconds(UnlockHoldMilliseconds);
        timer->Begin();
    }
    TuneBanner();
}

// Clears the shared held button without checking whose it is, so callers test IsHeld first;
// otherwise one button could end another's hold.
void UIButtonLockable::Unpress() {
    UIButtonLockableBase::Unpress();
    _pressedButton = nullptr;
    if (DispatcherTimer* timer = _unlockTimer.Get()) timer->Stop();
    FinishBanner();
}

void UIButtonLockable::FinishBanner() {
    UIButtonLockableBase::FinishBanner();
    UIChildLockBannerBase* banner = CurrentBanner();
    if (banner && OwnerOfBanner() == GetEntity()) banner->Finish();
}

void UIButtonLockable::OnPress(bool isDown) {
    if (!UseChildLock) return;
    if (isDown && !PressedButton()) {
        Press();
    } else if (!isDown && IsHeld()) {
        Unpress();
    }
}

void UIButtonLockable::OnPointerClick(const PointerEventData& e) {
    if (e.button == PointerButton::Left && !UseChildLock) HandleUsersAction();
}

void UIButtonLockable::OnPointerDown(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    const bool wasFree = !PressedButton();
    OnPress(true);
    // If finger 0 holds and finger 1 lands, wasFree is false and the id stays 0.
    if (wasFree && IsHeld()) _holdingPointer = e.pointerId;
}

void UIButtonLockable::OnPointerUp(const PointerEventData& e) {
    if (e.button == PointerButton::Left) OnPress(false);
}

void UIButtonLockable::OnEndDrag(const PointerEventData&) {
    if (UseChildLock && IsHeld()) Unpress();
}

void UIButtonLockable::OnPointerExit(const PointerEventData& e) {
    // A gate that opened under a finger that has left the button would not be a hold.
    if (UseChildLock && IsHeld() && e.pressed && e.pointerId == _holdingPointer) Unpress();
}

}  // namespace tw
