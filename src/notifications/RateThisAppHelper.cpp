#include "notifications/RateThisAppHelper.h"

#include "app/EntryPointBase.h"
#include "childlock/ExternalLinkButtons.h"
#include "childlock/UIButtonLockableBase.h"
#include "navigation/NavigationControl.h"
#include "navigation/NavigationControllerBase.h"
#include "navigation/PageBase.h"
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

// Yes on a simple image popup (the rate prompt) opens the store.
TW_REGISTER_EXTERNAL_LINK_FIELD(SimpleImagePopUpBase, YesButton)

RateThisAppHelper::RateThisAppHelper() : _options(EntryPointBase::Options) {}

void RateThisAppHelper::Init() {
    _nativePlugin = NativePluginFactory().GetNativePlugin();
}

bool RateThisAppHelper::NeedShowPopUp() const {
    return _options && !_options->MbRateWasShowed() && _options->LaunchCount() > 3;
}

SimpleImagePopUpBase* RateThisAppHelper::CreateRatePopUp() {
    EntryPointBase* entry = EntryPointBase::Current.Get();
    auto& nav = EntryPointBase::NavigationController;
    NavigationControl* page = nav ? nav->ActivPage() : nullptr;
    if (!entry || !entry->RateUsTemplate || !page) {
        Log::Warning(
            "Rate this app: no RateUsTemplate on the entry component or no active page; "
            "the prompt is not shown");
        return nullptr;
    }
    return page->CreateSimpleImagePopUp(entry->RateUsTemplate.Get());
}

void RateThisAppHelper::BindYesButton(SimpleImagePopUpBase* popup) const {
    auto* yes = PopUpButtons::Lockable(popup, popup->YesButton.Get(), false);
    if (!yes) return;
    // Captures its own shared copies instead of this, so the click does not depend on the helper's
    // lifetime.
    yes->Click.Add([options = _options, plugin = _nativePlugin](Object*) {
        if (plugin) plugin->RateThisApp();
        PopUpButtons::GoBack();
        if (options) options->SetMbRateWasShowed(true);
    });
}

bool RateThisAppHelper::ShowPopUp() {
    // Marked before anything is built, so the prompt counts as shown even when no popup can be
    // made or it closes without a button being used.
    if (_options) _options->SetMbRateWasShowed(true);
    SimpleImagePopUpBase* popup = CreateRatePopUp();
    if (!popup) return false;
    // The handler uses this, so the helper must live until the popup is destroyed. The template is
    // released before the event is raised, because the event may bring up the next popup at once.
    popup->ClosedEvent.Add([this] {
        UnloadResources();
        OnPopUpClosedEvent();
    });
    BindYesButton(popup);
    auto options = _options;
    if (auto* later = PopUpButtons::Simple(popup, popup->LaterButton.Get())) {
        // Later is the one answer that takes back the mark set at the start of ShowPopUp.
        later->Click.Add([options](Object*) {
            PopUpButtons::GoBack();
            if (options) options->SetMbRateWasShowed(false);
        });
    }
    if (auto* cancel = PopUpButtons::Simple(popup, popup->CancelButton.Get())) {
        cancel->Click.Add([options](Object*) {
            PopUpButtons::GoBack();
            if (options) options->SetMbRateWasShowed(true);
        });
    }
    return true;
}

void RateThisAppHelper::UnloadResources() {
    // The reference is dropped first, as it would otherwise keep the template in use during the
    // unload below. From then on CreateRatePopUp finds no template and returns null.
    if (EntryPointBase* entry = EntryPointBase::Current.Get()) entry->RateUsTemplate.Reset();
    if (Engine* engine = Engine::CurrentOrNull()) engine->Assets().UnloadUnusedAssets();
}

}  // namespace tw
