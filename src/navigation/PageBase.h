#pragma once
// The base of every page of the game (menu page, game page): a navigation page that
// carries its own link.

#include "app/PageBaseLink.h"
#include "navigation/NavigationControl.h"

namespace tw {

class PageBase : public NavigationControl {
    TW_OBJECT(PageBase, NavigationControl)
public:
    // This page's own link; designer-set.
    tw::PageBaseLink PageBaseLink;

    const tw::PageBaseLink& GetLink() const { return PageBaseLink; }

protected:
    PageBase() = default;
};

}  // namespace tw
