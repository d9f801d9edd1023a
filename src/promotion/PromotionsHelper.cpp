/*
 * Offers one other app in an image popup, or navigates back when there is none to offer.
 * PreparePromotion tries the entry's promos in order and stops at the first that ShowPromotion can
 * put up. The button handlers run later, so they hold copies of what they need and look up the
 * current entry and options when clicked. Yes and Cancel mark the promo as shown, which
 * PreparePromotion checks before offering it; Later and the back key leave it unmarked.
 */
#include "promotion/PromotionsHelper.h"

#include <exception>
#include <vector>

#include "app/EntryPointBase.h"
#include "childlock/UIButtonLockableBase.h"
#include "navigation/NavigationControl.h"
#include "navigation/NavigationControllerBase.h"
#include "navigation/PopUpButtons.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "promotion/AppData.h"
#include "promotion/INativePlugin.h"
#include "promotion/NativePluginFactory.h"
#include "promotion/PromotionBackKey.h"
#include "resources/ResourcesLoaderBase.h"
#include "storage/OptionsProviderBase.h"
#include "ui/ImagePopUpBase.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw {
namespace {

void GoBack() {
    if (const auto nav = EntryPointBase::NavigationController) nav->GoBack();
}

// Null covers a missing loader, a load that threw and a loader that found nothing, so the caller
// needs one test.
Texture* LoadPicture(const std::string& path) {
    const auto loader = EntryPointBase::ResourcesLoader;
    if (!loader) return nullptr;
    try {
        return loader->Load<Texture>(path);
    } catch (const std::exception&) {
        // The bytes loaders refuse a missing name by throwing; the same as none here.
        return nullptr;
    }
}

}  // namespace

void PromotionsHelper::PreparePromotion(NavigationControl* pageBase) {
    // Stored before any promo is tried, because ShowPromotion takes the plugin from this member
    // for the Yes button.
    _nativePlugin = NativePluginFactory().GetNativePlugin();
    EntryPointBase* entry = EntryPointBase::Current.Get();
    if (entry && entry->ShowPromotion && !entry->Promos.empty() && EntryPointBase::Options) {
        // Must come before the lookup: AllBuilds is empty until the catalogue has been read.
        AppData::GetAllApps();
        const auto relation = BuildsRelation::AllBuilds.find(entry->BuildName);
        if (relation == BuildsRelation::AllBuilds.end()) {
            Log::Error("Promotion: the build \"" + entry->BuildName +
                       "\" is not in the app catalogue's build relations (\"buldsRelations\" of "
                       "AppsData); nothing is promoted");
        } else {
            // A build the relation does not name becomes an empty string, which ShowPromotion
            // takes as nothing to look up.
            const std::string full = relation->second->Full.value_or(std::string());
            const std::string lite = relation->second->Free.value_or(std::string());
            for (const std::string& promo : entry->Promos) {
                std::vector<std::string> ids;
                for (std::string id :
                     {AppData::GetFreeVersionId(promo), AppData::GetFullVersionId(promo)})
                    if (!id.empty()) ids.push_back(std::move(id));
                // Empty ids were left out above, so one known version is enough to go on.
                if (ids.empty()) {
                    Log::Error("Promotion \"" + promo +
                               "\": the app catalogue has no build of it for \"" +
                               entry->BuildName + "\"; it is not promoted");
                    continue;
                }
                // Either version on the device rules the promo out: with the free one installed
                // and the full one not, the count is 1.
                if (_nativePlugin->CountInstalledApps(ids) != 0) continue;
                if (EntryPointBase::Options->IsPromoShown(promo)) continue;
                // Success returns before GoBack, so the page stays under its popup. A failure
                // moves on to the next promo, and GoBack runs once the list is used up.
                if (ShowPromotion(pageBase, promo, full, lite)) return;
            }
        }
    }
    GoBack();
}

bool PromotionsHelper::ShowPromotion(NavigationControl* pageBase, const std::string& promo,
                                     const std::string& fullBuildName,
                                     const std::string& liteBuildName) {
    // A store without a free build (the relation names none) is not asked for one.
    const AppBuildData* data =
        liteBuildName.empty() ? nullptr : AppData::GetAppBuildData(promo, liteBuildName);
    // The full build is the fallback, both when the store has no free build and when the catalogue
    // has no data for it.
    if (!data && !fullBuildName.empty()) data = AppData::GetAppBuildData(promo, fullBuildName);
    const std::string storeId = data ? data->LinkingId() : std::string();

    const std::string path = std::string(PromosImagesPath) + promo;
    Texture* picture = LoadPicture(path);
    // Checked before the popup is created, so a promo without a picture leaves no empty popup
    // behind.
    if (!picture) {
        Log::Error("Promotion \"" + promo + "\": no picture \"" + path + "\"; it is not promoted");
        return false;
    }
    EntryPointBase* entry = EntryPointBase::Current.Get();
    ImagePopUpBase* popup = pageBase ? pageBase->CreateImagePopUp() : nullptr;
    if (!popup || !entry) {
        Log::Error("Promotion \"" + promo +
                   "\": no image popup (ImagePopUpTemplate) to show it in");
        return false;
    }
    popup->MarginPercent = 5;
    popup->Init(picture, 3);
    popup->GetEntity()->AddComponent<PromotionBackKey>();

    // A local copy lets the Yes handler share ownership of the plugin without capturing this
    // helper.
    std::shared_ptr<INativePlugin> plugin = _nativePlugin;
    // The buttons decide, not the popup's own taps (a tap on Yes must not pass the gate).
    if (UIButtonLockableBase* yes = PopUpButtons::Lockable(popup, popup->YesButton.Get(), true)) {
        // The promo is marked before the store opens. Quitting is left as the action for the
        // return from the store, so the app is not closed at the click.
        yes->Click.Add([promo, storeId, plugin](Object*) {
            if (EntryPointBase::Options) EntryPointBase::Options->MarkPromoAsShown(promo);
            plugin->ShowOtherApp(storeId);
            if (EntryPointBase* e = EntryPointBase::Current.Get())
                e->SetReturnFromStoreAction(PromotionBackKey::Quit);
        });
    }
    // Quits without marking, so the same promo can be offered again.
    if (UIButtonSimpleBase* later = PopUpButtons::Simple(popup, popup->LaterButton.Get()))
        later->Click.Add([](Object*) { PromotionBackKey::Quit(); });
    if (UIButtonSimpleBase* cancel = PopUpButtons::Simple(popup, popup->CancelButton.Get())) {
        // Marks first and quits second; the promo is then passed over and the next one gets its
        // turn.
        cancel->Click.Add([promo](Object*) {
            if (EntryPointBase::Options) EntryPointBase::Options->MarkPromoAsShown(promo);
            PromotionBackKey::Quit();
        });
    }
    return true;
}

}  // namespace tw
