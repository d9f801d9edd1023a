#pragma once
// The touch-driven hold-to-unlock button; the entry component's CreateUiButtonLockable
// adds one to a scene object.
//
// With UseChildLock off a tap (click) raises Click. With it on, clicks are ignored: a
// pointer going down starts the hold (unless another lockable button is held already)
// and the button acts once the hold lasts UnlockHoldMilliseconds, however long the
// finger stays down after that. The hold ends without acting when the pointer goes up,
// when the finger that pressed slides off the button, at the end of a drag that
// began on it, when any other finger on this button is lifted, when the button is
// disabled and when the application loses the focus.

#include "childlock/UIButtonLockableBase.h"
#include "platform/gui/PointerEvents.h"

namespace tw {

class UIButtonLockable : public UIButtonLockableBase,
                         public IPointerClickHandler,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IEndDragHandler,
                         public IPointerExitHandler {
    TW_OBJECT(UIButtonLockable, UIButtonLockableBase)
public:
    UIButtonLockable() = default;

    // Makes this the held button, starts the hold timer from the full interval and
    // tunes the banner.
    void Press() override;
    // Clears the held button, stops the hold timer and lets the banner go.
    void Unpress() override;
    // The banner, if this button owns it, finishes (shrinks the button back, fades).
    void FinishBanner() override;

    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    // With the lock on: a down starts the hold when no button is held, an up ends this
    // button's hold.
    void OnPress(bool isDown);

private:
    int _holdingPointer = 0;
};

}  // namespace tw
