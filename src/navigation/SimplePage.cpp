#include "navigation/SimplePage.h"

#include "app/EntryPointBase.h"
#include "navigation/NavigationControllerBase.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Operations.h"

namespace tw {

TW_REGISTER_TYPE(SimplePage) {
    type.Field("NextPage", &SimplePage::NextPage);
}
TW_REGISTER_OPERATION(SimplePage, OpenNextPage)
TW_REGISTER_OPERATION(SimplePage, GoBackPage)

void SimplePage::OpenNextPage() {
    const auto nav = EntryPointBase::NavigationController;
    if (nav && !NextPage.SceneGuid.empty()) nav->NavitageTo(NextPage);
}

void SimplePage::GoBackPage() {
    if (const auto nav = EntryPointBase::NavigationController) nav->GoBack();
}

}  // namespace tw
