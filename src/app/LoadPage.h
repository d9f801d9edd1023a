#pragma once
// How a navigation button asks for its page to be loaded. The navigation controller
// accepts it and ignores it.

#include "platform/core/TypeInfo.h"

namespace tw {

enum class LoadPage {
    Scrolling = 0,
    LoadingPage = 1,
};

TW_DECLARE_ENUM(LoadPage)

}  // namespace tw
