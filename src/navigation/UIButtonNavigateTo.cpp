/*
 * Turns a button click into a request for the page stored in TargetPage.
 */
#include "navigation/UIButtonNavigateTo.h"

#include <any>

#include "navigation/NavigationControllerBase.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonNavigateTo) {
    type.Field("TargetPage", &UIButtonNavigateTo::TargetPage);
}

void UIButtonNavigateTo::Navigate() {
    // Tested before Controller(), so a button without a target logs no warning about a missing
    // controller.
    if (TargetPage.SceneGuid.empty()) return;
    if (NavigationControllerBase* controller = Controller())
        controller->NavitageTo(TargetPage, std::any(), CurrentLoadType());
}

}  // namespace tw
