#pragma once
// The game's rate-this-app prompt: offered at every fifth opening of the level map
// ("LevelsMapLaunches" a multiple of 5) until the user agrees to rate
// ("MBRateWasShowed" true, for good). Same popup as RateThisAppHelper: Yes (a
// hold-to-unlock button, its lock settings from the template) opens the store page
// and sets the flag; the cross and Cancel only go back; Later has no handler.
//
// The game's promotion manager keeps this helper registered for the run and exempts it
// from the ration; it raises no PopUpClosedEvent, so nothing follows it in that chain.
// Init takes the game's options (the registry's Options) once the game's entry component
// (Application) is there; any other entry component is a programmer fault (asserted; the
// prompt is then never offered).

#include "notifications/RateThisAppHelper.h"

namespace tw {

class CustomRateThisAppHelper : public RateThisAppHelper {
public:
    CustomRateThisAppHelper() = default;

    void Init() override;
    bool ShowPopUp() override;
    bool NeedShowPopUp() const override;
    // Releases the assets nothing uses any more; RateUsTemplate stays.
    void UnloadResoursesIfNotShowed() override;
};

}  // namespace tw
