/*
 * Static access to the screen state held by the current DisplayModule, which is looked up again on
 * each call, so nothing is cached here. Without a module the getters return fixed defaults and the
 * setters do nothing.
 */
#include "platform/display/Screen.h"

#include "platform/core/TypeBuilder.h"
#include "platform/display/DisplayModule.h"

namespace tw {

// The numbers repeat the enum's values in the header; change both together.
TW_REGISTER_ENUM(ScreenOrientation, {"Portrait", 1}, {"PortraitUpsideDown", 2},
                 {"LandscapeLeft", 3}, {"LandscapeRight", 4}, {"AutoRotation", 5})

int Screen::Width() {
    DisplayModule* d = DisplayModule::Current();
    return d ? d->ScreenWidth() : 0;
}

int Screen::Height() {
    DisplayModule* d = DisplayModule::Current();
    return d ? d->ScreenHeight() : 0;
}

ScreenOrientation Screen::GetOrientation() {
    // A square screen counts as landscape, and so does a missing module, where both sides are 0.
    return Width() >= Height() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

int Screen::GetSleepTimeout() {
    DisplayModule* d = DisplayModule::Current();
    return d ? d->SleepTimeout() : SleepTimeout::SystemSetting;
}

void Screen::SetSleepTimeout(int timeout) {
    if (DisplayModule* d = DisplayModule::Current()) d->SetSleepTimeout(timeout);
}

bool Screen::IsFullScreen() {
    DisplayModule* d = DisplayModule::Current();
    return d && d->IsFullScreen();
}

void Screen::SetFullScreen(bool fullScreen) {
    if (DisplayModule* d = DisplayModule::Current()) d->SetFullScreen(fullScreen);
}

float Screen::Dpi() {
    DisplayModule* d = DisplayModule::Current();
    return d ? d->Dpi() : 96.0f;
}

}  // namespace tw
