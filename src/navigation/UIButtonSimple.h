#pragma once
// The plain button: raises Click when tapped or when OnClick() is called.
//
// Buttons add the tap on the control (the pointer click calls HandleUsersAction()).

#include "navigation/UIButtonSimpleBase.h"

namespace tw {

class UIButtonSimple : public UIButtonSimpleBase {
    TW_OBJECT(UIButtonSimple, UIButtonSimpleBase)
public:
    UIButtonSimple() = default;

    // Raises Click; designers bind it to other events.
    virtual void OnClick() { HandleUsersAction(); }
    virtual void OnPress(bool pressed) { (void)pressed; }
};

}  // namespace tw
