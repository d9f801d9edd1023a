#pragma once
// Which asset bundles a page needs: a designer record of the streaming-assets helper
// (StreamingAssetsHelper::Rules), matched to pages by the scene name of `Page`.

#include <string>
#include <vector>

#include "app/PageBaseLink.h"
#include "platform/core/TypeInfo.h"

namespace tw {

struct LoadingRules {
    TW_RECORD(LoadingRules)
public:
    PageBaseLink Page;
    // Bundle file names, relative to the streaming-assets folder.
    std::vector<std::string> Bundles;
};

}  // namespace tw
