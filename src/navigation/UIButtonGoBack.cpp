/*
 * Turns a button click into one step back through the navigation controller, with an empty
 * argument.
 */
#include "navigation/UIButtonGoBack.h"

#include <any>

#include "navigation/NavigationControllerBase.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonGoBack) {}

void UIButtonGoBack::OnNavigationClick() {
    if (NavigationControllerBase* controller = Controller())
        controller->GoBack(std::any(), CurrentLoadType());
}

}  // namespace tw
