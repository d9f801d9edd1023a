#pragma once
// Copies template references into an Application (designer tooling; nothing in the
// game calls it).

#include "platform/audio/AudioClip.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"
#include "platform/core/Ref.h"

namespace tw {

class Application;

class ApplicationSetter : public Component {
    TW_OBJECT(ApplicationSetter, Component)
public:
    ApplicationSetter() = default;

    // Designer-set.
    Ref<Application> App;
    Ref<Entity> RateUsTemplate;
    Ref<Entity> LoadingSplashScreenTemplate;
    Ref<Entity> ChildLockTemplate;
    Ref<Entity> MoreGamesTemplate;
    Ref<Entity> ImagePopUpTemplate;
    Ref<Entity> InputPopUpTemplate;
    Ref<Entity> PopUpTemplate;
    Ref<Entity> SettingsTemplate;
    Ref<Entity> SplashScreenTemplate;
    Ref<AudioClip> ClickSound;

    // Stores `application` in App and copies the templates and ClickSound into its
    // same-named fields.
    void InitApp(Application* application);
};

}  // namespace tw
