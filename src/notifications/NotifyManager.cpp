/*
 * Runs the popup queue as a chain: ShowPopUps selects a helper, moves it from Notifies to _taken
 * and shows it, and the helper's closing event starts the next round. The chain ends when no
 * helper wants to show or the ration is used up, and the helpers left in Notifies are then told to
 * release their resources.
 */
#include "notifications/NotifyManager.h"

#include <algorithm>

namespace tw {

// Helpers are shared and may outlive the manager, while their handlers hold a plain this, so the
// handlers are removed here.
NotifyManager::~NotifyManager() {
    for (auto& [weak, id] : _subscriptions) {
        if (auto helper = weak.lock()) helper->PopUpClosedEvent.Remove(id);
    }
}

void NotifyManager::Init() {
    _showedOptionalSequentallyCount = 1;
    for (const auto& helper : Notifies) {
        helper->Init();
        const HandlerId id = helper->PopUpClosedEvent.Add([this] { OnHelperClosed(); });
        _subscriptions.emplace_back(helper, id);
    }
}

void NotifyManager::OnHelperClosed() {
    _popUpIsShowing = false;
    // Passes false because the first-call check would otherwise stop the chain after one popup.
    ShowPopUps(false);
}

bool NotifyManager::BeginShowPopUps(bool runOnlyOnce) {
    if (runOnlyOnce && _isFirstPopupShown) return false;
    _isFirstPopupShown = true;
    return true;
}

NotifyHelperBase* NotifyManager::SelectHelper() const {
    NotifyHelperBase* chosen = nullptr;
    for (const auto& helper : Notifies) {
        // >= : among equal priorities the one registered last wins.
        if (helper->NeedShowPopUp() && (!chosen || helper->Priority >= chosen->Priority)) {
            chosen = helper.get();
        }
    }
    return chosen;
}

std::shared_ptr<NotifyHelperBase> NotifyManager::Find(const NotifyHelperBase* helper) const {
    for (const auto& h : Notifies) {
        if (h.get() == helper) return h;
    }
    return nullptr;
}

void NotifyManager::Remove(const NotifyHelperBase* helper) {
    if (auto h = Find(helper)) _taken.push_back(std::move(h));
    std::erase_if(Notifies, [helper](const auto& h) { return h.get() == helper; });
}

void NotifyManager::ShowPopUps(bool runOnlyOnce) {
    if (!BeginShowPopUps(runOnlyOnce)) return;
    NotifyHelperBase* chosen = SelectHelper();
    // The counter starts at 1 against a limit of 1: one optional popup raises it to 2, and 2 > 1
    // ends the queue. Required popups do not raise it.
    if (!chosen || _showedOptionalSequentallyCount > MaxOptionalSequentCount) {
        UnloadUnshowedResources();
        return;
    }
    // Must come before Remove, after which Notifies no longer holds the helper.
    const auto helper = Find(chosen);
    Remove(chosen);
    // The recursion ends because each round has taken one helper off the list.
    if (!ShowChosen(helper)) ShowPopUps(false);
}

bool NotifyManager::ShowChosen(const std::shared_ptr<NotifyHelperBase>& helper) {
    if (!helper->ShowPopUp()) {
        _popUpIsShowing = false;
        return false;
    }
    _popUpIsShowing = true;
    if (helper->Status == NotifyStatus::Optional) ++_showedOptionalSequentallyCount;
    return true;
}

void NotifyManager::UnloadUnshowedResources() {
    // A copy: a helper's release must not disturb the walk.
    const auto helpers = Notifies;
    for (const auto& helper : helpers)
        helper->UnloadResoursesIfNotShowed();
}

}  // namespace tw
