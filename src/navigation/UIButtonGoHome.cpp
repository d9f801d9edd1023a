#include "navigation/UIButtonGoHome.h"

#include <any>

#include "navigation/NavigationControllerBase.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonGoHome) {}

void UIButtonGoHome::Start() {
    UIButtonNavigationBase::Start();
    Click.Add(this, [this](Object*) { OnClicked(); });
}

void UIButtonGoHome::OnClicked() {
    if (NavigationControllerBase* controller = Controller())
        controller->GoToStartPage(CurrentLoadType());
}

}  // namespace tw
