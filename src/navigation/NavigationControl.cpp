#include "navigation/NavigationControl.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(NavigationControl) {
    type.Field("WaitTimeLoadScreen", &NavigationControl::WaitTimeLoadScreen);
}

void NavigationControl::OnOnPageLoaded() {
    IsActiv = true;
    OnPageLoaded.Invoke(this);
}

void NavigationControl::OnNavigatedTo(std::any arg) {
    (void)arg;  // the timed loaded report comes with page navigation
}

void NavigationControl::OnNavigatedFrom() {
    IsActiv = false;
}

}  // namespace tw
