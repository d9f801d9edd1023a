/*
 * Fills the panel from Start: Init fetches the catalogue's related and other apps, fills the
 * dedicated button, then has AddItem make and fill one copy per app. The grid is laid out last,
 * when the items are in place. Missing catalogue values become empty strings, so a gap in one app
 * does not stop the rest.
 */
#include "promotion/UIMoreGames.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "promotion/AppData.h"
#include "promotion/UIMoreGamesItem.h"
#include "ui/CustomUIGrid.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

TW_REGISTER_TYPE(UIMoreGames) {
    type.Field("ItemsList", &UIMoreGames::ItemsList)
        .Field("Icons", &UIMoreGames::Icons)
        .Field("KestraneButton", &UIMoreGames::KestraneButton);
}

void UIMoreGames::Start() {
    Init();
}

void UIMoreGames::Init(bool flag) {
    (void)flag;
    const auto related = AppData::GetRelatedApps();
    const auto other = AppData::GetOtherApps();
    if (const std::optional<AppBuildData> k = FindKestrane()) {
        Log::Info("Showing kestrane");
        // The dedicated button takes no item number and is optional; without one only the log line
        // appears.
        if (UIMoreGamesItem* button = KestraneButton.Get()) {
            button->SetIcon(k->Icon.value_or(std::string()));
            button->SetLink(k->Id.value_or(std::string()));
        }
    }
    // Numbering runs on across both lists while isLast restarts: 2 related and 3 other apps give
    // items 1 to 5, with isLast true for 2 and 5.
    int number = 1;
    for (const auto* list : {&related, &other}) {
        if (!*list) continue;
        for (size_t i = 0; i < (*list)->size(); ++i)
            AddItem(number++, (**list)[i], i + 1 == (*list)->size());
    }
    if (CustomUIGrid* grid = ItemsList ? ItemsList->GetComponent<CustomUIGrid>() : nullptr)
        grid->Reposition();
}

void UIMoreGames::AddItem(int itemIndex, const AppBuildData& app, bool isLast) {
    (void)isLast;
    Entity* item =
        ItemsList ? EntityExtendetMethods::AddChild(ItemsList.Get(), ItemTemplate.Get()) : nullptr;
    if (!item) {
        Log::Error("UIMoreGames: no ItemTemplate (or ItemsList) to add \"" +
                       app.Name.value_or(std::string()) + "\" with",
                   this);
        return;
    }
    item->SetName("Item " + std::to_string(itemIndex));
    UIMoreGamesItem* games = item->GetComponent<UIMoreGamesItem>();
    // A template without the item component still leaves its named copy in the list, just
    // unfilled.
    if (!games) return;
    games->SetIcon(app.Icon.value_or(std::string()));
    games->SetLabel(app.Name.value_or(std::string()));
    games->SetLink(app.Id.value_or(std::string()));
}

}  // namespace tw
