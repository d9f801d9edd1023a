#pragma once
// The touch-driven hold-to-unlock button; the entry component's CreateUiButtonLockable
// adds one to a scene object.
//
// The child lock fills in the touch handling (press, release, end of drag, click) and
// the Press / Unpress / FinishBanner overrides.

#include "childlock/UIButtonLockableBase.h"

namespace tw {

class UIButtonLockable : public UIButtonLockableBase {
    TW_OBJECT(UIButtonLockable, UIButtonLockableBase)
public:
    UIButtonLockable() = default;
};

}  // namespace tw
