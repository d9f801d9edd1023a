#pragma once
// The base of the more-games panel: fills itself with the makers' other apps from the
// app catalogue, as listed for this app in the store this build was made for. Concrete
// panels say how an item, a header and a spacer are made.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"
#include "promotion/AppBuildData.h"

namespace tw {

class UIMoreGamesBase : public Component {
    TW_OBJECT(UIMoreGamesBase, Component)
public:
    // Designer-set header texts, and the catalogue key of the makers' modular learning
    // app, which has a block of its own.
    std::string RelatedApplications = "Related applications";
    std::string OtherApplications = "Other applications";
    std::string KestraneBlock = "Vantrel Oberlane";
    std::string KestraneApp = "kestrane";
    Ref<Entity> HeaderTemplate;
    Ref<Entity> ItemTemplate;

    // `app` carries the linking id, name and icon; items are numbered from 1.
    virtual void AddItem(int itemIndex, const AppBuildData& app, bool isLast) = 0;
    virtual void AddHeader(const std::string& text, int itemIndex) = 0;
    virtual void AddEmptySpace() = 0;
    // Fills the panel; `flag` is for panels that need one.
    virtual void Init(bool flag) = 0;
    void Init() { Init(false); }

    // For panels with headers: the modular learning app's header, item and spacer when
    // the catalogue has it for this store. Returns the next free item index.
    int ShowKestraneBlock(int itemIndex);

protected:
    UIMoreGamesBase() = default;
    // The modular learning app's id, name and icon in this store, or none.
    std::optional<AppBuildData> FindKestrane() const;
};

}  // namespace tw
