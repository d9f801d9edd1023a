#pragma once
// One app of the more-games panel: its icon and name, and a tap that opens the app's
// store page through the native bridge. The item's scene object carries a
// hold-to-unlock button (a store page leads out of the game); its Click is GoToStore.

#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class INativePlugin;
class UIImage;
class UIText;

class UIMoreGamesItem : public Component {
    TW_OBJECT(UIMoreGamesItem, Component)
public:
    UIMoreGamesItem() = default;

    // Designer-set.
    Ref<UIText> Label;
    Ref<UIImage> Icon;

    // Opens the store page of the app id (nothing without one).
    void GoToStore();
    // The Icon shows the sprite named `iconName` of the icon set (Icons) of the entry
    // component's MoreGamesTemplate, none when the set has no such sprite; either way
    // Icon's scene object is named `iconName`.
    void SetIcon(const std::string& iconName);
    void SetLabel(const std::string& text);
    void SetLink(const std::string& appId) { _appId = appId; }
    const std::string& AppId() const { return _appId; }

protected:
    // Takes the native bridge and joins the button's Click to GoToStore.
    void Start() override;

private:
    std::shared_ptr<INativePlugin> _nativePlugin;
    std::string _appId;
};

}  // namespace tw
