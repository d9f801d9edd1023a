#pragma once
// A button that can be guarded by the child lock: with UseChildLock set it acts only
// after it has been held for UnlockHoldMilliseconds, while a countdown banner shows.
//
// This is the part the service registry needs (the designer fields); the child lock
// fills in the hold timer, the first-frame set-up, the when-disabled and focus-loss
// handling, and the shared banner.

#include "navigation/UIButtonSimpleBase.h"
#include "platform/scene/Entity.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace tw {

class UIButtonLockableBase : public UIButtonSimpleBase {
    TW_OBJECT(UIButtonLockableBase, UIButtonSimpleBase)
public:
    // Whether the hold-to-unlock gate is active.
    bool UseChildLock = false;
    // Whether holding shows the countdown banner.
    bool ShowBanner = true;
    // The banner's template; the entry component's ChildLockTemplate when unset.
    Ref<Entity> ChildLockTemplate;
    // Where the banner sits, in button widths (x) and heights (y).
    Vector2 ChildLockBannerShift;
    // How long the button must be held.
    int UnlockHoldMilliseconds = 2000;

    virtual void Press() {}
    virtual void Unpress() {}
    virtual void FinishBanner() {}

protected:
    UIButtonLockableBase() = default;
};

}  // namespace tw
