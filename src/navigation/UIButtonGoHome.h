#pragma once
// A button that goes to the start page through the navigation controller, leaving only
// the start page on the back stack.

#include "navigation/UIButtonNavigationBase.h"

namespace tw {

class UIButtonGoHome : public UIButtonNavigationBase {
    TW_OBJECT(UIButtonGoHome, UIButtonNavigationBase)
public:
    UIButtonGoHome() = default;

protected:
    void OnNavigationClick() override;
};

}  // namespace tw
