/*
 * Keeps the child lock state that lockable buttons share (the held button, the one banner and its
 * owner) and runs each button's own hold timer. SetUpLock, from Start or from a press, ties the
 * timer's tick to OnUnlockTick, which performs the action and removes the banner. TuneBanner
 * decides on a press whether the banner is made, moved or restarted. Losing the focus or being
 * disabled cancels a hold before the tick can come.
 */
#include "childlock/UIButtonLockableBase.h"

#include <typeinfo>

#include "animation/DispatcherTimer.h"
#include "app/EntryPointBase.h"
#include "childlock/UIChildLockBannerBase.h"
#include "platform/core/Log.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonLockableBase) {
    type.Field("UseChildLock", &UIButtonLockableBase::UseChildLock);
    type.Field("ShowBanner", &UIButtonLockableBase::ShowBanner);
    type.Field("ChildLockTemplate", &UIButtonLockableBase::ChildLockTemplate);
    type.Field("ChildLockBannerShift", &UIButtonLockableBase::ChildLockBannerShift);
    type.Field("UnlockHoldMilliseconds", &UIButtonLockableBase::UnlockHoldMilliseconds);
}

// Both the component and its scene object are checked, because DestroyBanners asks for the
// destruction of the object, not of the component.
UIChildLockBannerBase* UIButtonLockableBase::CurrentBanner() {
    UIChildLockBannerBase* banner = _currentBanner.Get();
    if (!banner || banner->IsDestroyRequested()) return nullptr;
    const Entity* e = banner->GetEntity();
    return e && !e->IsDestroyRequested() ? banner : nullptr;
}

// The GetEntity test matters: with no button held, a null entity would otherwise equal the null
// _pressedButton and count as held.
bool UIButtonLockableBase::IsHeld() const {
    return GetEntity() && _pressedButton.Get() == GetEntity();
}

DispatcherTimer* UIButtonLockableBase::UnlockTimer() const {
    return _unlockTimer.Get();
}

void UIButtonLockableBase::Start() {
    if (!UseChildLock) return;
    if (!ChildLockTemplate && EntryPointBase::Current)
        ChildLockTemplate = EntryPointBase::Current->ChildLockTemplate;
    SetUpLock();
    if (ShowBanner && !ChildLockTemplate && !_warnedNoTemplate) {
        _warnedNoTemplate = true;
        tw::Log::Warning(
            "Lockable button '" + GetName() +
                "': no banner template (ChildLockTemplate) on the button or on the entry "
                "component. The hold still guards it, but no countdown banner shows; set a "
                "template or clear ShowBanner.",
            this);
    }
}

void UIButtonLockableBase::SetUpLock() {
    // A second call ends here, so Tick gets one handler; two would perform the action twice for
    // one hold.
    if (_unlockTimer) return;
    Entity* e = GetEntity();
    if (!e) return;
    DispatcherTimer* timer = e->GetComponent<DispatcherTimer>();
    if (!timer) timer = e->AddComponent<DispatcherTimer>();
    _unlockTimer = timer;
    timer->Interval = TimeSpan::FromMilliseconds(UnlockHoldMilliseconds);
    timer->Tick.Add(this, [this](DispatcherTimer*) { OnUnlockTick(); });
}

void UIButtonLockableBase::OnUnlockTick() {
    // Stopped first: a handler that throws must not leave the hold timer running.
    if (DispatcherTimer* timer = _unlockTimer.Get()) timer->Stop();
    // Counted before the action runs, so a handler that leaves the game already finds this hold in
    // CompletedHolds. The button stays the held one until Unpress, so the finger still resting on
    // it does not start a second hold.
    ++_completedHolds;
    HandleUsersAction();
    DestroyBanners();
}

void UIButtonLockableBase::OnDisable() {
    if (!UseChildLock) return;
    // Only this button's own hold and banner: another button's stay as they are.
    if (IsHeld()) Unpress();
    // Unpress only starts the banner's gradual finish, so the banner is still there to be removed
    // here.
    if (CurrentBanner() && _ownerOfBanner.Get() == GetEntity()) DestroyBanners();
}

void UIButtonLockableBase::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || !UseChildLock) return;
    if (IsHeld()) Unpress();
    // Unlike in OnDisable, the banner goes whoever owns it; further buttons getting the same event
    // find none, which DestroyBanners accepts.
    DestroyBanners();
}

Entity* UIButtonLockableBase::BannerTemplate() const {
    if (Entity* t = ChildLockTemplate.Get()) return t;
    return EntryPointBase::Current ? EntryPointBase::Current->ChildLockTemplate.Get() : nullptr;
}

UIChildLockBannerBase* UIButtonLockableBase::CreateBanner() {
    Entity* templateRoot = BannerTemplate();
    if (!templateRoot) {
        if (!_warnedNoTemplate) {
            _warnedNoTemplate = true;
            tw::Log::Warning("Lockable button '" + GetName() +
                                 "': no banner template (ChildLockTemplate); the hold guards "
                                 "it without a countdown banner.",
                             this);
        }
        return nullptr;
    }
    // Checked on the template before copying, so that no useless copy is left under the button.
    if (!templateRoot->GetComponent<UIChildLockBannerBase>()) {
        if (!_warnedNoTemplate) {
            _warnedNoTemplate = true;
            tw::Log::Warning("Lockable button '" + GetName() + "': the banner template '" +
                                 templateRoot->GetName() +
                                 "' has no banner component (UIChildLockBannerBase); no "
                                 "banner shows.",
                             this);
        }
        return nullptr;
    }
    Entity* copy = EntityExtendetMethods::AddChild(GetEntity(), templateRoot);
    // A template kept as an inactive scene object makes inactive copies; a banner is shown.
    if (copy && !copy->ActiveSelf()) copy->SetActive(true);
    UIChildLockBannerBase* banner = copy ? copy->GetComponent<UIChildLockBannerBase>() : nullptr;
    _currentBanner = banner;
    return banner;
}

void UIButtonLockableBase::TuneBanner() {
    Entity* self = GetEntity();
    UIChildLockBannerBase* banner = CurrentBanner();
    if (!banner) {
        if (ShowBanner) {
            if ((banner = CreateBanner())) {
                banner->Show(this);
                if (Entity* t = BannerTemplate()) banner->GetEntity()->SetLayer(t->GetLayer());
            }
        }
    } else if (ShowBanner && _ownerOfBanner.Get() != self) {
        const Entity* t = BannerTemplate();
        const UIChildLockBannerBase* wanted =
            t ? t->GetComponent<UIChildLockBannerBase>() : nullptr;
        // A banner of another type cannot be reused, so it is replaced; with no usable template,
        // or one of the same type, the existing banner moves here.
        if (wanted && &wanted->GetType() != &banner->GetType()) {
            DestroyBanners();
            if ((banner = CreateBanner())) banner->Show(this);
        } else {
            banner->Reattach(this);
        }
    } else if (_ownerOfBanner.Get() == self) {
        banner->Restart(this);
    }
    // Set last, since the branches above compare against the previous owner and DestroyBanners
    // clears it.
    _ownerOfBanner = self;
}

void UIButtonLockableBase::DestroyBanners() {
    if (UIChildLockBannerBase* banner = CurrentBanner()) {
        Entity* e = banner->GetEntity();
        // Hides the banner at once, without waiting for the destruction to be carried out.
        e->SetActive(false);
        tw::Destroy(e);
    }
    _currentBanner = nullptr;
    _ownerOfBanner = nullptr;
}

}  // namespace tw
