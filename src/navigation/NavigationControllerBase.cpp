/*
 * Holds what a navigation controller needs whatever way it shows pages: the start page's link,
 * link conversion, quitting and the start page's two notifications. InitStartPage announces the
 * arrival, and RunStartPage later reports it complete.
 */
#include "navigation/NavigationControllerBase.h"

#include <cassert>

#include "navigation/PageBase.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/system/AppServices.h"

namespace tw {

const PageBaseLink& AsPageBaseLink(const IPageBaseLink& link) {
    const auto* record = dynamic_cast<const PageBaseLink*>(&link);
    assert(record && "page links are PageBaseLink records");
    // Static, so the returned reference stays valid after the call when asserts are compiled out.
    static const PageBaseLink none;
    return record ? *record : none;
}

NavigationControllerBase::NavigationControllerBase(const IPageBaseLink& startPage)
    : _startPageLink(AsPageBaseLink(startPage)) {}

void NavigationControllerBase::ResetStackForTests() {
    Pages.clear();
    CurrentPageIndex = 0;
}

void NavigationControllerBase::QuitApplication() {
    Log::Info("quit");
    Engine::Current().App().Quit();
}

void NavigationControllerBase::RunStartPage() {
    if (PageBase* page = ActivPage()) page->OnNavigatedToCompleted();
}

void NavigationControllerBase::InitStartPage(PageBase* page) {
    if (page) page->OnNavigatedTo(std::any());
}

}  // namespace tw
