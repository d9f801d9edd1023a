/*
 * Fills one row of the more-games panel and turns a click on the row's button into a store
 * request. The setters do not use the native bridge, so they may run before Start. The click
 * handler reads the app id at the moment of the click, so a later SetLink takes effect without
 * joining the button again.
 */
#include "promotion/UIMoreGamesItem.h"

#include "app/EntryPointBase.h"
#include "childlock/ExternalLinkButtons.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Entity.h"
#include "promotion/INativePlugin.h"
#include "promotion/NativePluginFactory.h"
#include "promotion/UIMoreGames.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw {

TW_REGISTER_TYPE(UIMoreGamesItem) {
    type.Field("Label", &UIMoreGamesItem::Label).Field("Icon", &UIMoreGamesItem::Icon);
}
TW_REGISTER_EXTERNAL_LINK_COMPONENT(UIMoreGamesItem)

void UIMoreGamesItem::Start() {
    _nativePlugin = NativePluginFactory().GetNativePlugin();
    if (UIButtonSimpleBase* button = GetEntity()->GetComponent<UIButtonSimpleBase>()) {
        button->Click.Add(this, [this](Object*) { GoToStore(); });
    } else {
        Log::Warning("More-games item '" + GetEntity()->GetName() +
                         "' has no button (a hold-to-unlock UIButtonLockable) beside it; it "
                         "opens nothing",
                     this);
    }
}

void UIMoreGamesItem::GoToStore() {
    if (_appId.empty()) return;
    // GoToStore is public and may be called before Start has taken the bridge, so it is fetched
    // here when still absent.
    if (!_nativePlugin) _nativePlugin = NativePluginFactory().GetNativePlugin();
    _nativePlugin->ShowOtherApp(_appId);
}

void UIMoreGamesItem::SetIcon(const std::string& iconName) {
    UIImage* image = Icon.Get();
    // Without an Icon nothing is renamed either.
    if (!image) return;
    Sprite* sprite = nullptr;
    const EntryPointBase* entry = EntryPointBase::Current.Get();
    // No entry component, no template or no UIMoreGames on it ends like an unknown name: sprite
    // stays null.
    const Entity* panel = entry ? entry->MoreGamesTemplate.Get() : nullptr;
    // The template's set, not the panel's copy: the same sprites for every panel.
    if (const UIMoreGames* games = panel ? panel->GetComponent<UIMoreGames>() : nullptr) {
        for (const Ref<Sprite>& s : games->Icons) {
            // Empty slots are skipped; of two sprites with the same name the first wins.
            if (s && s->GetName() == iconName) {
                sprite = s.Get();
                break;
            }
        }
    }
    // Set even when null, so a picture that came with the item template does not stay under
    // another app's name.
    image->SetSprite(sprite);
    image->GetEntity()->SetName(iconName);
}

void UIMoreGamesItem::SetLabel(const std::string& text) {
    if (UIText* label = Label.Get()) label->text = text;
}

}  // namespace tw
