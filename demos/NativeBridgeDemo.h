#pragma once
// The native bridge scene (tracewild --scene NativeBridgeDemo; add --native editor for the
// development plugin): shows which plugin the factory chose and its answers (country,
// language, free space, installed apps), and has a button per store or app operation.
// The buttons that lead out of the game (rating, the app's page, the other app's page,
// starting it, the publisher's apps) are hold-to-unlock buttons with the child lock on;
// vibrating and counting installed apps take a plain tap.
// What the plugin logged for the last press shows at the bottom; a plugin that throws
// (the default plugin's FreeSpace) shows its error instead of an answer.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class INativePlugin;
class UIButtonLockable;
class UIText;

class NativeBridgeDemo final : public Component {
    TW_OBJECT(NativeBridgeDemo, Component)
public:
    NativeBridgeDemo() = default;

    // Designer-set.
    Ref<UIText> pluginLabel;
    Ref<UIText> countryLabel;
    Ref<UIText> languageLabel;
    Ref<UIText> freeSpaceLabel;
    Ref<UIText> installedLabel;
    Ref<UIText> lastCallLabel;
    // The package id the "other app" buttons use.
    std::string otherAppId = "com.vantrel.sister";
    // The guarded buttons: each runs its operation below once held.
    Ref<UIButtonLockable> RateButton;
    Ref<UIButtonLockable> PageButton;
    Ref<UIButtonLockable> OtherAppButton;
    Ref<UIButtonLockable> RunButton;
    Ref<UIButtonLockable> PublisherButton;

    // The buttons' operations.
    void Vibrate();
    void RateThisApp();
    void OpenAppPage();
    void ShowOtherApp();
    void RunOtherApp();
    void ShowPublisherApps();
    void CountInstalledApps();

    INativePlugin* Plugin() const { return plugin_.get(); }

protected:
    void Start() override;

private:
    // Runs one plugin call and shows what it logged, or its error.
    void Press(const char* name, const std::function<void()>& call);
    void ShowAnswers();

    std::shared_ptr<INativePlugin> plugin_;
};

}  // namespace tw
