/*
 * Ties the entry component to the concrete button, navigation and notification types. The
 * navigation controller is built from StartPage, and the app's pop-ups are shown once the base
 * class has run the start page.
 */
#include "app/ApplicationBase.h"

#include <cassert>

#include "childlock/UIButtonLockable.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "notifications/NotifyManager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "ui/UIButtonSimple.h"

namespace tw {

TW_REGISTER_TYPE(ApplicationBase) {
    type.Field("StartPage", &ApplicationBase::StartPage);
    type.Field("PageLinkList", &ApplicationBase::PageLinkList);
}

UIButtonSimpleBase* ApplicationBase::CreateUiButtonSimple(Entity* entity) {
    // The assert stops builds that keep asserts; where they are compiled out, a null entity gives
    // a null button.
    assert(entity && "CreateUiButtonSimple needs a scene object");
    return entity ? entity->AddComponent<UIButtonSimple>() : nullptr;
}

UIButtonLockableBase* ApplicationBase::CreateUiButtonLockable(Entity* entity) {
    assert(entity && "CreateUiButtonLockable needs a scene object");
    return entity ? entity->AddComponent<UIButtonLockable>() : nullptr;
}

std::shared_ptr<NavigationControllerBase> ApplicationBase::InitNavigationController() {
    NavigationController = std::make_shared<tw::NavigationController>(StartPage);
    return NavigationController;
}

void ApplicationBase::OnAppStarted() {
    EntryPointBase::OnAppStarted();
    // Must follow the base call, which runs the start page, so that the pop-ups are asked for
    // after it.
    if (InitAppNotifyManager) InitAppNotifyManager->ShowPopUps();
}

void ApplicationBase::SetStartPage(Entity* page) {
    const PageBase* pageBase = page ? page->GetComponent<PageBase>() : nullptr;
    if (!pageBase) {
        tw::Log::Warning(
            "SetStartPage: the scene object has no page component (PageBase); add one to "
            "make it the start page. The start page is unchanged.",
            this);
        return;
    }
    // Only the stored link changes; nothing navigates from here.
    StartPage = pageBase->GetLink();
}

}  // namespace tw
