#pragma once
// A button that goes back one level (closes the page's top popup first; on the start page it quits)
// through the navigation controller.

#include "navigation/UIButtonNavigationBase.h"

namespace tw {

class UIButtonGoBack : public UIButtonNavigationBase {
    TW_OBJECT(UIButtonGoBack, UIButtonNavigationBase)
public:
    UIButtonGoBack() = default;

protected:
    // The lock's set-up, then the click handler.
    void Start() override;

private:
    void OnClicked();
};

}  // namespace tw
