#pragma once
// A queue of notification helpers that shows their popups one at a time, most
// important first. The entry component owns two: the start-up manager (run once after
// start-up) and the promotion manager (run each time the level map opens).
//
// ShowPopUps(runOnlyOnce): with runOnlyOnce, only the first call acts. It picks, among
// the helpers whose NeedShowPopUp is true, the largest Priority (the one registered last
// among equals), takes it off the list and shows it; when its popup closes
// (PopUpClosedEvent) the next one is picked. A helper that shows nothing is dropped and
// the next tried at once. Optional popups are rationed: after one, this manager shows
// nothing more in the run (required ones included) and asks every remaining helper to
// release what it prepared.

#include <memory>
#include <vector>

#include "notifications/NotifyHelperBase.h"

namespace tw {

class NotifyManager {
public:
    // Optional popups one manager shows per application run.
    static constexpr int MaxOptionalSequentCount = 1;

    NotifyManager() = default;
    virtual ~NotifyManager();
    NotifyManager(const NotifyManager&) = delete;
    NotifyManager& operator=(const NotifyManager&) = delete;

    // Helpers in registration order.
    std::vector<std::shared_ptr<NotifyHelperBase>> Notifies;

    // Set while some manager's helper shows a popup; shared by all managers.
    static bool PopUpIsShowing() { return _popUpIsShowing; }

    // Resets the ration, Init()s every helper in list order and listens to its popups'
    // closing. Call once, after filling Notifies.
    void Init();
    void ShowPopUps() { ShowPopUps(true); }
    virtual void ShowPopUps(bool runOnlyOnce);
    // Allows one more optional popup.
    void ResetShowsCounter() { _showedOptionalSequentallyCount = 1; }

    // Test hook: clears the shared flag.
    static void ResetForTests() { _popUpIsShowing = false; }

protected:
    void UnloadUnshowedResources();
    // The helper to show now, or none.
    NotifyHelperBase* SelectHelper() const;
    // Shows `helper` and counts it; false (and the shared flag cleared) when it showed
    // nothing.
    bool ShowChosen(const std::shared_ptr<NotifyHelperBase>& helper);
    // True when this call is to act (the runOnlyOnce check).
    bool BeginShowPopUps(bool runOnlyOnce);
    void Remove(const NotifyHelperBase* helper);
    std::shared_ptr<NotifyHelperBase> Find(const NotifyHelperBase* helper) const;

    int _showedOptionalSequentallyCount = 1;
    bool _isFirstPopupShown = false;
    inline static bool _popUpIsShowing = false;

private:
    void OnHelperClosed();
    // Helpers taken off the list stay alive with the manager: their popups call back.
    std::vector<std::shared_ptr<NotifyHelperBase>> _taken;
    // Subscriptions made by Init, dropped with the manager.
    std::vector<std::pair<std::weak_ptr<NotifyHelperBase>, HandlerId>> _subscriptions;
};

}  // namespace tw
