/*
 * Turns a button click into a jump to the start page, passing the button's loading style along.
 */
#include "navigation/UIButtonGoHome.h"

#include <any>

#include "navigation/NavigationControllerBase.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonGoHome) {}

void UIButtonGoHome::OnNavigationClick() {
    if (NavigationControllerBase* controller = Controller())
        controller->GoToStartPage(CurrentLoadType());
}

}  // namespace tw
