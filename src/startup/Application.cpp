/*
 * Adds the app's own services to the shared start-up: the options store, the media player, the
 * native plugin and a custom rate-this-app notification. OnCreate sets the options before it runs
 * the base start-up, which already counts the launch through them, and makes the player
 * afterwards, muted as the stored options say.
 */
#include "app/Application.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "audio/MediaPlayer.h"
#include "menu/OptionsProvider.h"
#include "notifications/CustomNotifyManager.h"
#include "notifications/CustomRateThisAppHelper.h"
#include "notifications/NotificationBase.h"
#include "platform/core/TypeBuilder.h"
#include "promotion/NativePluginFactory.h"

namespace tw {

TW_REGISTER_TYPE(Application) {
    type.Field("GamePageBaseLink", &Application::GamePageBaseLink);
    type.Field("ClickSound", &Application::ClickSound);
}

void Application::OnCreate() {
    Current = this;
    AppOptions = std::make_shared<OptionsProvider>();
    Options = AppOptions;
    NotificationBase::Options = AppOptions;
    ApplicationBase::OnCreate();
    AppMediaPlayer = std::make_shared<tw::MediaPlayer>(GetEntity(), "Sounds/");
    MediaPlayer = AppMediaPlayer;
    AppMediaPlayer->SetIsMuted(!AppOptions->PlaySounds());
    AppMediaPlayer->SetIsMusicMuted(!AppOptions->PlayBackgroundMusic());
    NativePlugin = NativePluginFactory().GetNativePlugin();
}

void Application::FillNotifies() {
    // Takes the place of the plain NotifyManager that the base OnCreate has just made, so it must
    // come before the base call below, which pushes its entries into PromoNotifyManager.
    PromoNotifyManager = std::make_shared<CustomNotifyManager>();
    ApplicationBase::FillNotifies();
    auto& list = PromoNotifyManager->Notifies;
    const auto rate = std::find_if(list.begin(), list.end(), [](const auto& helper) {
        return dynamic_cast<RateThisAppHelper*>(helper.get()) != nullptr;
    });
    // With RateAppNotify off the base adds no rate entry, and then no custom one is added either.
    if (rate == list.end()) return;
    list.erase(rate);
    auto custom = std::make_shared<CustomRateThisAppHelper>();
    custom->Priority = 10;
    custom->Status = NotifyStatus::Optional;
    list.push_back(std::move(custom));
}

std::shared_ptr<INativePlugin> Application::GetNativePlugin() {
    // Covers a call made before OnCreate has set the plugin; once there is one, later calls share
    // it.
    if (!NativePlugin) NativePlugin = NativePluginFactory().GetNativePlugin();
    return NativePlugin;
}

PageBaseLink Application::GetSceneLink(std::string_view sceneName) {
    const auto* app = dynamic_cast<const ApplicationBase*>(Current.Get());
    if (!app) {
        throw std::out_of_range("GetSceneLink: there is no entry component with page links");
    }
    // The first match in list order wins, so a second link with the same scene name is never
    // returned.
    for (const PageBaseLink& link : app->PageLinkList) {
        if (link.SceneName == sceneName) return link;
    }
    throw std::out_of_range("GetSceneLink: no link in PageLinkList has the scene name \"" +
                            std::string(sceneName) + "\"");
}

}  // namespace tw
