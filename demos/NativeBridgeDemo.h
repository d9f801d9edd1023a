#pragma once
// The native bridge scene (tracewild --scene NativeBridgeDemo; add --native editor for the
// development plugin): shows which plugin the factory chose and its answers (country,
// language, free space, installed apps), and has a button per store or app operation.
// What the plugin logged for the last press shows at the bottom; a plugin that throws
// (the default plugin's FreeSpace) shows its error instead of an answer.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class INativePlugin;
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
