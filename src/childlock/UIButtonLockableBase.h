#pragma once
// A button that can be guarded by the child lock: with UseChildLock set a tap does
// nothing and the button acts (raises Click) only after it has been held without
// interruption for UnlockHoldMilliseconds, while a countdown banner shows beside it.
// With the lock off it is an ordinary button. UIButtonLockable adds the touch handling.
//
// One banner exists at a time, shared by every lockable button on every page: the
// buttons create it from a template (ChildLockTemplate here, else the entry
// component's), move it to the button pressed last and destroy it on unlock. At most
// one lockable button is held at a time; a press on another one meanwhile is ignored.
//
// Derived buttons that handle Click themselves run this Start first, then subscribe.
//
// Bad set-up: a guarded button with ShowBanner but no template anywhere still guards
// and acts after the hold; a warning says so once, and no banner shows.

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Entity.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw {

class DispatcherTimer;
class UIChildLockBannerBase;

class UIButtonLockableBase : public UIButtonSimpleBase {
    TW_OBJECT(UIButtonLockableBase, UIButtonSimpleBase)
public:
    // Designer-set.
    // Whether the hold-to-unlock gate is active.
    bool UseChildLock = false;
    // Whether holding shows the countdown banner.
    bool ShowBanner = true;
    // The banner's template (carries a UIChildLockBannerBase); the entry component's
    // ChildLockTemplate when unset.
    Ref<Entity> ChildLockTemplate;
    // Where the banner sits, in button widths (x) and heights (y); read by the banner.
    Vector2 ChildLockBannerShift;
    // How long the button must be held, in milliseconds (counted on the fixed step).
    int UnlockHoldMilliseconds = 2000;

    // The hold begins, ends (released or cancelled) and the banner is let go.
    virtual void Press() {}
    virtual void Unpress() {}
    virtual void FinishBanner() {}

    // Decides what the one banner does when this button is pressed: made, moved here,
    // restarted or left where it is; this button becomes its owner.
    void TuneBanner();
    // Deactivates and destroys the banner, if there is one; clears banner and owner.
    void DestroyBanners();

    // The shared state. The banner reads as none once it is destroyed (or asked to be).
    static UIChildLockBannerBase* CurrentBanner();
    static Entity* OwnerOfBanner() { return _ownerOfBanner.Get(); }
    static Entity* PressedButton() { return _pressedButton.Get(); }
    // Holds that ran their full time and made a button act, in this process; tools check
    // that nothing leaves the game (store, web, other apps) without one.
    static uint64_t CompletedHolds() { return _completedHolds; }

    // Whether this button is the one being held.
    bool IsHeld() const;
    DispatcherTimer* UnlockTimer() const;

protected:
    UIButtonLockableBase() = default;

    // The first frame: with the lock on, takes the template and sets up the hold timer.
    void Start() override;
    // With the lock on, a hold of this button ends and its banner goes at once.
    void OnDisable() override;
    // With the lock on, losing the focus ends the hold and removes the banner at once.
    void OnApplicationFocus(bool hasFocus) override;

    // Makes sure the hold timer exists (a press may come before the first frame).
    void SetUpLock();

    inline static Ref<UIChildLockBannerBase> _currentBanner;
    inline static Ref<Entity> _ownerOfBanner;
    inline static Ref<Entity> _pressedButton;
    Ref<DispatcherTimer> _unlockTimer;

private:
    // A new banner from the template under this button; none (with a warning) when
    // there is no usable template.
    UIChildLockBannerBase* CreateBanner();
    Entity* BannerTemplate() const;
    void OnUnlockTick();

    bool _warnedNoTemplate = false;
    inline static uint64_t _completedHolds = 0;
};

}  // namespace tw
