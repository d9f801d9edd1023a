#pragma once
// The more-games panel: one item per app, the current app's related apps first, then
// its other apps (app catalogue, current app and build), and the dedicated button of
// the makers' modular learning app when the catalogue has it for this store. The panel
// fills itself on its first frame.
//
// Items are copies of ItemTemplate under ItemsList (clean local transform), named
// "Item 1", "Item 2", ... in that order, each with the app's icon from Icons, its name
// and its linking id; a CustomUIGrid on ItemsList lays them out again. This panel has
// no headers or spacers. An app the catalogue cannot show in this store is left out
// (the catalogue logs why); without a catalogue the panel stays empty.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "promotion/UIMoreGamesBase.h"

namespace tw {

class UIMoreGamesItem;

class UIMoreGames : public UIMoreGamesBase {
    TW_OBJECT(UIMoreGames, UIMoreGamesBase)
public:
    UIMoreGames() = default;

    // Designer-set: where the items go, the icon set (by sprite name) and the modular
    // learning app's own button.
    Ref<Entity> ItemsList;
    std::vector<Ref<Sprite>> Icons;
    Ref<UIMoreGamesItem> KestraneButton;

    void AddItem(int itemIndex, const AppBuildData& app, bool isLast) override;
    void AddHeader(const std::string&, int) override {}
    void AddEmptySpace() override {}
    void Init(bool flag) override;
    using UIMoreGamesBase::Init;

protected:
    void Start() override;
};

}  // namespace tw
