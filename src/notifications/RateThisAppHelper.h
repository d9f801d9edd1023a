#pragma once
// The framework's rate-this-app prompt: offered from the fourth application start on
// ("LaunchCount" > 3) while "MBRateWasShowed" is false, as a simple image popup made from
// the entry component's RateUsTemplate on the active page.
//
// Showing it sets "MBRateWasShowed" at once. Yes opens this app's store page through the
// native bridge (RateThisApp), Cancel keeps the flag, Later clears it (the prompt comes
// back at a later start); each goes back, which closes the popup. When the popup is
// destroyed, the template is dropped (UnloadResources) and PopUpClosedEvent is raised.
// Not shown in a run, the template is dropped too: the prompt cannot come back in that run.

#include <memory>

#include "notifications/NotifyHelperBase.h"

namespace tw {

class INativePlugin;
class OptionsProviderBase;
class SimpleImagePopUpBase;

class RateThisAppHelper : public NotifyHelperBase {
public:
    // Takes the entry component's shared options.
    RateThisAppHelper();

    void Init() override;
    bool ShowPopUp() override;
    bool NeedShowPopUp() const override;
    void UnloadResoursesIfNotShowed() override { UnloadResources(); }

    // Forgets the entry's RateUsTemplate and releases the assets nothing uses any more.
    static void UnloadResources();

protected:
    // The rate popup from RateUsTemplate on the active page, or none (logged).
    static SimpleImagePopUpBase* CreateRatePopUp();
    // Rate (a hold-to-unlock button, its settings from the template) opens this app's
    // store page through the native bridge, goes back and sets "MBRateWasShowed".
    void BindYesButton(SimpleImagePopUpBase* popup) const;

    std::shared_ptr<INativePlugin> _nativePlugin;
    std::shared_ptr<OptionsProviderBase> _options;
};

}  // namespace tw
