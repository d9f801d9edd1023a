#pragma once
// The base of the navigation buttons (back, home, a fixed page): hold-to-unlock buttons
// whose click goes through the entry component's navigation controller. With
// UseChildLock on they act only after the press-and-hold.
//
// Without a navigation controller (none made yet) a click logs a warning and does
// nothing.

#include "app/LoadPage.h"
#include "childlock/UIButtonLockable.h"

namespace tw {

class NavigationControllerBase;

class UIButtonNavigationBase : public UIButtonLockable {
    TW_OBJECT(UIButtonNavigationBase, UIButtonLockable)
public:
    // Designer-set: the loading style handed to the controller (which ignores it); the
    // entry component's LoadTypeBase when LoadTypyDefault is set.
    LoadPage LoadTypy = LoadPage::Scrolling;
    bool LoadTypyDefault = true;

    // The loading style this button hands to the controller.
    LoadPage CurrentLoadType() const;

protected:
    UIButtonNavigationBase() = default;

    // The lock's set-up, then OnNavigationClick on each Click.
    void Start() override;
    // What a click does.
    virtual void OnNavigationClick() = 0;
    // The controller, or none with a warning.
    NavigationControllerBase* Controller() const;
};

}  // namespace tw
