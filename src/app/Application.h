#pragma once
// The game's entry component: the framework registry with the game's own options store
// (OptionsProvider), media player and native bridge.
//
// On creation it publishes itself as Current and a new OptionsProvider as AppOptions and
// Options, runs the framework's start-up steps (EntryPointBase), then makes the game's
// MediaPlayer on this object ("Sounds/"; its two mute flags from the stored PlaySounds
// and PlayBackgroundMusic switches) as AppMediaPlayer and MediaPlayer, and takes the
// native bridge from a NativePluginFactory.
// The registry's header; the steps are in startup/Application.cpp.

#include <memory>
#include <string_view>

#include "app/ApplicationBase.h"
#include "app/PageBaseLink.h"
#include "platform/audio/AudioClip.h"

namespace tw {

class MediaPlayer;
class OptionsProvider;
class INativePlugin;

class Application : public ApplicationBase {
    TW_OBJECT(Application, ApplicationBase)
public:
    Application() = default;

    // Designer-set: the game page's link, and the sound of a button click (an audio clip).
    PageBaseLink GamePageBaseLink;
    Ref<AudioClip> ClickSound;

    // Run-time: the game's services, the same objects as MediaPlayer and Options.
    std::shared_ptr<tw::MediaPlayer> AppMediaPlayer;
    std::shared_ptr<OptionsProvider> AppOptions;
    std::shared_ptr<INativePlugin> NativePlugin;

    // NativePlugin, filled from a new NativePluginFactory when still empty.
    std::shared_ptr<INativePlugin> GetNativePlugin();

    // The first link of the current entry component's PageLinkList whose SceneName is
    // `sceneName`. Throws std::out_of_range when there is none (or no entry component).
    static PageBaseLink GetSceneLink(std::string_view sceneName);

protected:
    void OnCreate() override;
    // The game's promotion manager (CustomNotifyManager), the framework's registration,
    // then the game's rate prompt (CustomRateThisAppHelper, priority 10) in place of the
    // framework's.
    void FillNotifies() override;
};

}  // namespace tw
