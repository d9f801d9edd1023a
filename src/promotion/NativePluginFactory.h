#pragma once
// Chooses the native bridge for this platform, once per factory; callers make a
// factory where they need the bridge.
//
// The platform bridge fills in the choice (Android, default, editor plugins); until
// then GetNativePlugin() gives none.

#include <memory>

#include "promotion/INativePlugin.h"

namespace tw {

class NativePluginFactory {
public:
    std::shared_ptr<INativePlugin> GetNativePlugin() { return _curentNativePlugin; }

private:
    std::shared_ptr<INativePlugin> _curentNativePlugin;
};

}  // namespace tw
