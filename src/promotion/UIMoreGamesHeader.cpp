/*
 * Exposes a header row's label to the designer and writes a given text into it when set.
 */
#include "promotion/UIMoreGamesHeader.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"

namespace tw {

TW_REGISTER_TYPE(UIMoreGamesHeader) {
    type.Field("Label", &UIMoreGamesHeader::Label);
}

void UIMoreGamesHeader::SetLable(const std::string& text) {
    if (UIText* label = Label.Get()) label->text = text;
}

}  // namespace tw
