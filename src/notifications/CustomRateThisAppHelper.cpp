/*
 * Decides when the rate prompt is due and wires its buttons. Init must have stored the options
 * before NeedShowPopUp can say yes; ShowPopUp then builds the popup, binds its buttons and has its
 * closing release unused assets.
 */
#include "notifications/CustomRateThisAppHelper.h"

#include <cassert>

#include "app/Application.h"
#include "childlock/UIButtonLockableBase.h"
#include "navigation/PopUpButtons.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "promotion/INativePlugin.h"
#include "promotion/NativePluginFactory.h"
#include "storage/OptionsProviderBase.h"
#include "ui/SimpleImagePopUpBase.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw {

void CustomRateThisAppHelper::Init() {
    _nativePlugin = NativePluginFactory().GetNativePlugin();
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    // The assert stops debug builds only; with NDEBUG the test below logs the fault and returns
    // before the options are taken.
    assert(app && "CustomRateThisAppHelper needs the game's entry component (Application)");
    if (!app) {
        Log::Error(
            "CustomRateThisAppHelper: the entry component is not the game's Application; "
            "the rate prompt is never offered");
        return;
    }
    _options = EntryPointBase::Options;
}

bool CustomRateThisAppHelper::NeedShowPopUp() const {
    // Null options mean no offer. Counts of 0, 5 and 10 pass the test, 1 to 4 do not.
    return _options && !_options->MbRateWasShowed() && _options->LevelMapLaunches() % 5 == 0;
}

bool CustomRateThisAppHelper::ShowPopUp() {
    SimpleImagePopUpBase* popup = CreateRatePopUp();
    if (!popup) return false;
    popup->ClosedEvent.Add([this] { UnloadResoursesIfNotShowed(); });
    BindYesButton(popup);
    for (Entity* button : {popup->CancelCrossButton.Get(), popup->CancelButton.Get()}) {
        // Simple gives null for a button the template lacks, so the cross and Cancel are each
        // optional.
        if (auto* simple = PopUpButtons::Simple(popup, button)) {
            simple->Click.Add([](Object*) { PopUpButtons::GoBack(); });
        }
    }
    // Later has no handler in the game; the popup's own ending is taken off it too, so a
    // tap there does nothing rather than closing past the game's rules.
    PopUpButtons::Simple(popup, popup->LaterButton.Get());
    return true;
}

void CustomRateThisAppHelper::UnloadResoursesIfNotShowed() {
    // The popup may close when there is no engine; then nothing is released.
    if (Engine* engine = Engine::CurrentOrNull()) engine->Assets().UnloadUnusedAssets();
}

}  // namespace tw
