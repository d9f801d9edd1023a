/*
 * Start takes the first reading as the baseline, so the orientation a scene begins with raises no
 * event; Update then polls against it.
 */
#include "ui/OrientationManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(OrientationManager) {
    type.Field("_debugMode", &OrientationManager::_debugMode);
}

void OrientationManager::Start() {
    _orientation = Screen::GetOrientation();
}

void OrientationManager::Update() {
    const ScreenOrientation now = Screen::GetOrientation();
    if (_debugMode) {
        const std::string* name = EnumInfoOf<ScreenOrientation>().NameOf(static_cast<int64_t>(now));
        Log::Info("Screen.orientation = " + (name ? *name : std::to_string(static_cast<int>(now))),
                  this);
    }
    if (now != _orientation) {
        // Stored before the event goes out, so a handler that calls LastOrientation gets the new
        // value.
        _orientation = now;
        orientationChangedEvent.Invoke(now);
    }
}

}  // namespace tw
