#pragma once
// Reports screen orientation changes: every frame it compares the screen's orientation
// with the last one seen and raises orientationChangedEvent once per change (a window
// resized from wide to tall counts).

#include "platform/core/Multicast.h"
#include "platform/display/Screen.h"
#include "platform/scene/Component.h"

namespace tw {

class OrientationManager final : public Component {
    TW_OBJECT(OrientationManager, Component)
public:
    OrientationManager() = default;

    // Shared by every manager; handlers get the new orientation.
    inline static Event<ScreenOrientation> orientationChangedEvent;

    // Designer-set: logs "Screen.orientation = <name>" every frame.
    bool _debugMode = false;

    ScreenOrientation LastOrientation() const { return _orientation; }

protected:
    void Start() override;
    void Update() override;

private:
    ScreenOrientation _orientation = ScreenOrientation::LandscapeLeft;
};

}  // namespace tw
