#pragma once
// The plain button: raises Click when tapped (a pointer click on its control) or when
// OnClick() is called. A button without handlers does nothing.

#include "platform/gui/PointerEvents.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw {

class UIButtonSimple : public UIButtonSimpleBase, public IPointerClickHandler {
    TW_OBJECT(UIButtonSimple, UIButtonSimpleBase)
public:
    UIButtonSimple() = default;

    // Raises Click; designers bind it to other events.
    virtual void OnClick() { HandleUsersAction(); }
    virtual void OnPress(bool pressed) { (void)pressed; }

    // The primary mouse button or a finger.
    void OnPointerClick(const PointerEventData& e) override {
        if (e.button == PointerButton::Left) HandleUsersAction();
    }
};

}  // namespace tw
