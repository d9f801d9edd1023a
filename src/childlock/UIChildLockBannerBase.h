#pragma once
// What a lockable button asks of the countdown banner beside it (UIButtonLockableBase
// makes one from a template that carries a component of this kind).

#include "platform/scene/Component.h"

namespace tw {

class UIButtonLockableBase;

class UIChildLockBannerBase : public Component {
    TW_OBJECT(UIChildLockBannerBase, Component)
public:
    // Attach to `button` and start the countdown.
    virtual void Show(UIButtonLockableBase* button) = 0;
    // Another button takes the banner over.
    virtual void Reattach(UIButtonLockableBase* button) = 0;
    // The same button is pressed again.
    virtual void Restart(UIButtonLockableBase* button) = 0;
    // The button was released: stop counting and go away after a while.
    virtual void Finish() = 0;

protected:
    UIChildLockBannerBase() = default;
};

}  // namespace tw
