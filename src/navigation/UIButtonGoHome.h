#pragma once
// A button that goes to the start page, clearing the back stack
// through the navigation controller.

#include "navigation/UIButtonNavigationBase.h"

namespace tw {

class UIButtonGoHome : public UIButtonNavigationBase {
    TW_OBJECT(UIButtonGoHome, UIButtonNavigationBase)
public:
    UIButtonGoHome() = default;

protected:
    // The lock's set-up, then the click handler.
    void Start() override;

private:
    void OnClicked();
};

}  // namespace tw
