#include "notifications/CustomNotifyManager.h"

#include <typeinfo>

#include "notifications/CustomRateThisAppHelper.h"

namespace tw {

void CustomNotifyManager::ShowPopUps(bool runOnlyOnce) {
    if (!BeginShowPopUps(runOnlyOnce)) return;
    NotifyHelperBase* chosen = SelectHelper();
    const bool isRate = chosen && typeid(*chosen) == typeid(CustomRateThisAppHelper);
    if (chosen && (isRate || _showedOptionalSequentallyCount < 2)) {
        const auto helper = Find(chosen);
        if (!isRate) Remove(chosen);
        if (!ShowChosen(helper)) {
            // A rate prompt that cannot show would otherwise be picked again at once.
            if (isRate) Remove(chosen);
            ShowPopUps(false);
        }
        return;
    }
    UnloadUnshowedResources();
}

}  // namespace tw
