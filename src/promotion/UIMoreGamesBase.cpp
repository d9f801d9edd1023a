/*
 * Looks one app up in the catalogue by its key and, when it is listed, lays out a header, one item
 * and a spacer through the virtual Add methods that concrete panels supply.
 */
#include "promotion/UIMoreGamesBase.h"

#include "platform/core/TypeBuilder.h"
#include "promotion/AppData.h"

namespace tw {

TW_REGISTER_TYPE(UIMoreGamesBase) {
    type.Field("RelatedApplications", &UIMoreGamesBase::RelatedApplications)
        .Field("OtherApplications", &UIMoreGamesBase::OtherApplications)
        .Field("KestraneBlock", &UIMoreGamesBase::KestraneBlock)
        .Field("KestraneApp", &UIMoreGamesBase::KestraneApp)
        .Field("HeaderTemplate", &UIMoreGamesBase::HeaderTemplate)
        .Field("ItemTemplate", &UIMoreGamesBase::ItemTemplate);
}

std::optional<AppBuildData> UIMoreGamesBase::FindKestrane() const {
    const std::optional<std::vector<std::string>> only = std::vector<std::string>{KestraneApp};
    const auto apps = AppData::GetApps(
        AppData::CurrentShortName(),
        AppData::CurrentBuildName(), [&only](const AppBuildData&) -> const auto& { return only; });
    if (!apps || apps->empty()) return std::nullopt;
    return apps->front();
}

// The header takes itemIndex and the item the number after it: called with 3, they get 3 and 4 and
// 5 is returned. Without the app nothing is added and itemIndex comes back unchanged.
int UIMoreGamesBase::ShowKestraneBlock(int itemIndex) {
    const std::optional<AppBuildData> app = FindKestrane();
    if (!app) return itemIndex;
    AddHeader(KestraneBlock, itemIndex);
    AddItem(itemIndex + 1, *app, true);
    AddEmptySpace();
    return itemIndex + 2;
}

}  // namespace tw
