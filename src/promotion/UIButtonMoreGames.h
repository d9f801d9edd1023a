#pragma once
// The button that opens the more-games panel (the entry component's MoreGamesTemplate)
// on its page: a hold-to-unlock button (the panel leads to store pages). The panel
// joins the page's popups, so the back key closes it. Hidden when the entry component's
// ShowExternalLinks is off; without a usable template a click logs an error.

#include "childlock/UIButtonLockable.h"

namespace tw {

class MoreGamesPopUp;

class UIButtonMoreGames : public UIButtonLockable {
    TW_OBJECT(UIButtonMoreGames, UIButtonLockable)
public:
    UIButtonMoreGames() = default;

    // Opens the panel; none when it cannot be made.
    MoreGamesPopUp* Open();

protected:
    // The lock's set-up, then the click handler.
    void Start() override;
};

}  // namespace tw
