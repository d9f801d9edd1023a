/*
 * Connects a page's buttons to the shared navigation controller. Both operations are registered by
 * name, play the click sound first and then pass the request on.
 */
#include "navigation/SimplePage.h"

#include <memory>

#include "app/EntryPointBase.h"
#include "audio/MediaPlayer.h"
#include "navigation/NavigationControllerBase.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Operations.h"

namespace tw {

TW_REGISTER_TYPE(SimplePage) {
    type.Field("NextPage", &SimplePage::NextPage);
}
TW_REGISTER_OPERATION(SimplePage, OpenNextPage)
TW_REGISTER_OPERATION(SimplePage, GoBackPage)

namespace {

void PlayClick() {
    // The cast gives null for a missing or different player, and the click is then silent.
    if (auto player = std::dynamic_pointer_cast<MediaPlayer>(EntryPointBase::MediaPlayer)) {
        player->PlayClickSound();
    }
}

}  // namespace

void SimplePage::OpenNextPage() {
    const auto nav = EntryPointBase::NavigationController;
    // Checked before the sound, so an unset button stays silent.
    if (!nav || NextPage.SceneGuid.empty()) return;
    PlayClick();
    nav->NavitageTo(NextPage);
}

void SimplePage::GoBackPage() {
    const auto nav = EntryPointBase::NavigationController;
    if (!nav) return;
    PlayClick();
    nav->GoBack();
}

}  // namespace tw
