#pragma once
// A header row of a more-games panel that shows headers.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class UIText;

class UIMoreGamesHeader : public Component {
    TW_OBJECT(UIMoreGamesHeader, Component)
public:
    UIMoreGamesHeader() = default;

    // Designer-set.
    Ref<UIText> Label;

    void SetLable(const std::string& text);
};

}  // namespace tw
