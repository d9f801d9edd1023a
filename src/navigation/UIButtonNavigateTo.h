#pragma once
// A button that goes to a fixed page (TargetPage) through the navigation controller.
// Without a target page (no SceneGuid) a click does nothing.

#include "app/PageBaseLink.h"
#include "navigation/UIButtonNavigationBase.h"

namespace tw {

class UIButtonNavigateTo : public UIButtonNavigationBase {
    TW_OBJECT(UIButtonNavigateTo, UIButtonNavigationBase)
public:
    UIButtonNavigateTo() = default;

    // Designer-set.
    PageBaseLink TargetPage;

    // Goes to TargetPage with no argument.
    void Navigate();

protected:
    void OnNavigationClick() override { Navigate(); }
};

}  // namespace tw
