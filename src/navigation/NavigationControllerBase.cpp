#include "navigation/NavigationControllerBase.h"

#include "navigation/PageBase.h"
#include "platform/system/AppServices.h"
#include "platform/scene/Engine.h"
#include "platform/core/Log.h"

namespace tw {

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
