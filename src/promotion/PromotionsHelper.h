#pragma once
// The exit promotion: when the back key on the start page has nothing to go back to
// (and the entry component's ShowPromotion is on), one of the makers' other apps is
// offered in a picture popup before the app quits, once per app. The page makes one
// helper for that one call (NavigationControl::ShowExitPromotion).
//
// PreparePromotion(page): the candidates are the entry component's Promos, in order,
// whose free and full builds in this build's store (app catalogue) are both not
// installed (native bridge); the first one not yet dealt with (option "Promotion" +
// name false) is shown. With none, or ShowPromotion off, the page goes back, which on
// the start page quits.
//
// The popup: the entry's ImagePopUpTemplate with the picture "Promotion/" + name
// (through the resource loader) fitted into the screen less a 5 % margin, and three
// buttons. Yes is hold-to-unlock with its banner: it marks the promotion, opens the
// app's store page (the free build's linking id, else the full one's) through the
// native bridge and quits when the user comes back to the app (the return-from-store
// action); a tap alone does nothing and the popup stays. Later quits, and the app is
// offered again next time. Cancel marks it and quits. The back key pressed again on the
// popup quits as Later does (PromotionBackKey). Each quit logs "quit".
//
// Bad data, each logged as an error naming the promotion: a build missing from the
// catalogue's build relations, a promoted app with no build in this store, or a
// missing picture or popup template. The app is then passed over (the next candidate
// or quitting follows), so the back key never goes dead.

#include <memory>
#include <string>
#include <string_view>

namespace tw {

class INativePlugin;
class NavigationControl;

class PromotionsHelper {
public:
    static constexpr std::string_view PromosImagesPath = "Promotion/";

    // Shows a promotion on `pageBase`, or goes back through the navigation controller.
    void PreparePromotion(NavigationControl* pageBase);

private:
    // Whether the popup is showing.
    bool ShowPromotion(NavigationControl* pageBase, const std::string& promo,
                       const std::string& fullBuildName, const std::string& liteBuildName);

    std::shared_ptr<INativePlugin> _nativePlugin;
};

}  // namespace tw
