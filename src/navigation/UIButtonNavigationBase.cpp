/*
 * Joins the Click of a lockable button to an action that the derived class supplies. Start
 * subscribes, and the derived OnNavigationClick asks Controller() and CurrentLoadType() for what
 * it needs.
 */
#include "navigation/UIButtonNavigationBase.h"

#include "app/EntryPointBase.h"
#include "navigation/NavigationControllerBase.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonNavigationBase) {
    type.Field("LoadTypy", &UIButtonNavigationBase::LoadTypy);
    type.Field("LoadTypyDefault", &UIButtonNavigationBase::LoadTypyDefault);
}

void UIButtonNavigationBase::Start() {
    // A derived class that overrides Start has to call this one, or its clicks do nothing.
    UIButtonLockable::Start();
    Click.Add(this, [this](Object*) { OnNavigationClick(); });
}

LoadPage UIButtonNavigationBase::CurrentLoadType() const {
    // Without an entry component the button's own LoadTypy is used, even with LoadTypyDefault set.
    if (LoadTypyDefault && EntryPointBase::Current) return EntryPointBase::Current->LoadTypeBase;
    return LoadTypy;
}

NavigationControllerBase* UIButtonNavigationBase::Controller() const {
    // The pointer is borrowed: look it up at each click instead of keeping it.
    NavigationControllerBase* controller = EntryPointBase::NavigationController.get();
    if (!controller) {
        tw::Log::Warning("Navigation button '" + GetName() +
                             "': there is no navigation controller (the entry component makes "
                             "it on its first frame); the click does nothing.",
                         this);
    }
    return controller;
}

}  // namespace tw
