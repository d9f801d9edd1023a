#pragma once
// The game's promotion manager. Like NotifyManager, except that the rate-this-app
// prompt (exactly a CustomRateThisAppHelper) stays registered for the whole run and is
// exempt from the ration: it shows at every opening at which it wants to and no more
// important helper does, also after the news popup used up the ration. Other helpers
// show only while no optional popup has been shown yet.

#include "notifications/NotifyManager.h"

namespace tw {

class CustomNotifyManager : public NotifyManager {
public:
    CustomNotifyManager() = default;

    void ShowPopUps(bool runOnlyOnce) override;
    using NotifyManager::ShowPopUps;
};

}  // namespace tw
