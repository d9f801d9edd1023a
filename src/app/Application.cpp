/*
 * Sets up the application's options, media player and native plugin at creation, and finds page
 * links by scene name through Current.
 */
#include "app/Application.h"

#include <stdexcept>
#include <string>

#include "audio/MediaPlayer.h"
#include "menu/OptionsProvider.h"
#include "platform/core/TypeBuilder.h"
#include "promotion/NativePluginFactory.h"

namespace tw {

TW_REGISTER_TYPE(Application) {
    type.Field("GamePageBaseLink", &Application::GamePageBaseLink);
    type.Field("ClickSound", &Application::ClickSound);
}

void Application::OnCreate() {
    Current = this;
    // Options are in place before the base OnCreate runs, and the mute settings below read them.
    AppOptions = std::make_shared<OptionsProvider>();
    Options = AppOptions;
    ApplicationBase::OnCreate();
    AppMediaPlayer = std::make_shared<tw::MediaPlayer>(GetEntity(), "Sounds/");
    MediaPlayer = AppMediaPlayer;
    // The options say "play" and the player takes "muted", hence the negation: PlaySounds true
    // gives muted false.
    AppMediaPlayer->SetIsMuted(!AppOptions->PlaySounds());
    AppMediaPlayer->SetIsMusicMuted(!AppOptions->PlayBackgroundMusic());
    NativePlugin = NativePluginFactory().GetNativePlugin();
}

std::shared_ptr<INativePlugin> Application::GetNativePlugin() {
    // Retries the factory on each call while the plugin is empty, including a call made before
    // OnCreate.
    if (!NativePlugin) NativePlugin = NativePluginFactory().GetNativePlugin();
    return NativePlugin;
}

PageBaseLink Application::GetSceneLink(std::string_view sceneName) {
    // A null Current and one of another type both give null here, so both throw.
    const auto* app = dynamic_cast<const ApplicationBase*>(Current.Get());
    if (!app) {
        throw std::out_of_range("GetSceneLink: there is no entry component with page links");
    }
    for (const PageBaseLink& link : app->PageLinkList) {
        // With duplicate scene names the first link wins; the caller gets a copy.
        if (link.SceneName == sceneName) return link;
    }
    throw std::out_of_range("GetSceneLink: no link in PageLinkList has the scene name \"" +
                            std::string(sceneName) + "\"");
}

}  // namespace tw
