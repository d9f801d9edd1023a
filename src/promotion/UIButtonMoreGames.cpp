/*
 * Hides the button when external links are off, otherwise lets the lock set itself up and makes
 * each click open the panel.
 */
#include "promotion/UIButtonMoreGames.h"

#include "app/EntryPointBase.h"
#include "childlock/ExternalLinkButtons.h"
#include "navigation/NavigationControl.h"
#include "platform/core/TypeBuilder.h"
#include "promotion/MoreGamesPopUp.h"
#include "ui/PopUpFactory.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonMoreGames) {}
TW_REGISTER_EXTERNAL_LINK_COMPONENT(UIButtonMoreGames)

void UIButtonMoreGames::Start() {
    const EntryPointBase* entry = EntryPointBase::Current.Get();
    // The early return skips both the base set-up and the click handler; with no entry component
    // the button is set up as usual.
    if (entry && !entry->ShowExternalLinks) {
        GetEntity()->SetActive(false);
        return;
    }
    UIButtonLockable::Start();
    Click.Add(this, [this](Object*) { Open(); });
}

MoreGamesPopUp* UIButtonMoreGames::Open() {
    const EntryPointBase* entry = EntryPointBase::Current.Get();
    NavigationControl* page = GetComponentInParent<NavigationControl>();
    // Outside a page the panel goes beside the button, under its parent, and joins no popup list.
    Entity* parent = page ? page->GetEntity() : GetEntity()->GetParent();
    auto* popup = PopUpFactory::Create<MoreGamesPopUp>(
        parent, entry ? entry->MoreGamesTemplate.Get() : nullptr, "MoreGamesTemplate");
    if (popup && page) page->PopUps.push_back(popup);
    return popup;
}

}  // namespace tw
