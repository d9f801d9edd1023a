#pragma once
// A page of the app: its display title, engine scene name and scene identifier. A plain
// designer record; the entry component's PageLinkList holds every page's link, and
// navigation looks a link's scene name up there by SceneGuid.

#include <string>

#include "app/IPageBaseLink.h"
#include "platform/core/TypeInfo.h"

namespace tw {

struct PageBaseLink : IPageBaseLink {
    TW_RECORD(PageBaseLink)
public:
    std::string SceneTitle;  // read by nothing here
    std::string SceneName;
    std::string SceneGuid;
};

}  // namespace tw
