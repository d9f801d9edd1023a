/*
 * Hands a set of designer-filled templates and a click sound over to an Application. The
 * registration exposes the fields to the type system under their names, and InitApp then copies
 * them one way, from this component to the application. The copy is a snapshot: a field changed
 * here afterwards reaches the application through another InitApp call.
 */
#include "app/ApplicationSetter.h"

#include <cassert>

#include "app/Application.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ApplicationSetter) {
    type.Field("App", &ApplicationSetter::App);
    type.Field("RateUsTemplate", &ApplicationSetter::RateUsTemplate);
    type.Field("LoadingSplashScreenTemplate", &ApplicationSetter::LoadingSplashScreenTemplate);
    type.Field("ChildLockTemplate", &ApplicationSetter::ChildLockTemplate);
    type.Field("MoreGamesTemplate", &ApplicationSetter::MoreGamesTemplate);
    type.Field("ImagePopUpTemplate", &ApplicationSetter::ImagePopUpTemplate);
    type.Field("InputPopUpTemplate", &ApplicationSetter::InputPopUpTemplate);
    type.Field("PopUpTemplate", &ApplicationSetter::PopUpTemplate);
    type.Field("SettingsTemplate", &ApplicationSetter::SettingsTemplate);
    type.Field("SplashScreenTemplate", &ApplicationSetter::SplashScreenTemplate);
    type.Field("ClickSound", &ApplicationSetter::ClickSound);
}

// A null application trips the assert in debug builds; with asserts compiled out, App is cleared
// and nothing is copied. The sources are not tested, so a template left empty here empties the
// application's field too.
void ApplicationSetter::InitApp(Application* application) {
    assert(application && "InitApp needs an application");
    App = application;
    if (!application) return;
    application->RateUsTemplate = RateUsTemplate;
    application->LoadingSplashScreenTemplate = LoadingSplashScreenTemplate;
    application->ChildLockTemplate = ChildLockTemplate;
    application->MoreGamesTemplate = MoreGamesTemplate;
    application->ImagePopUpTemplate = ImagePopUpTemplate;
    application->InputPopUpTemplate = InputPopUpTemplate;
    application->PopUpTemplate = PopUpTemplate;
    application->SettingsTemplate = SettingsTemplate;
    application->SplashScreenTemplate = SplashScreenTemplate;
    application->ClickSound = ClickSound;
}

}  // namespace tw
