#pragma once
// A button that goes back one level through the navigation controller: the page's top
// popup closes first; on the start page the application quits.

#include "navigation/UIButtonNavigationBase.h"

namespace tw {

class UIButtonGoBack : public UIButtonNavigationBase {
    TW_OBJECT(UIButtonGoBack, UIButtonNavigationBase)
public:
    UIButtonGoBack() = default;

protected:
    void OnNavigationClick() override;
};

}  // namespace tw
