/*
 * Looks the requested title up among the application's page links and swaps the start page,
 * collecting the titles passed over for the error message.
 */
#include "game/PageOption.h"

#include "app/ApplicationBase.h"
#include "app/EntryPointBase.h"

namespace tw {

bool PageOption::Apply(std::string& error) {
    if (chosen_.empty()) return true;
    auto* app = dynamic_cast<ApplicationBase*>(EntryPointBase::Current.Get());
    if (!app) {
        error = "--page needs the application scene (it names a page of its page links)";
        return false;
    }
    std::string known;
    for (const PageBaseLink& link : app->PageLinkList) {
        if (link.SceneTitle == chosen_) {
            app->StartPage = link;
            return true;
        }
        // For pages Menu and Game this builds "Menu, Game", without a leading comma.
        known += (known.empty() ? "" : ", ") + link.SceneTitle;
    }
    error = "--page " + chosen_ + ": no such page; the pages are " + known;
    return false;
}

}  // namespace tw
