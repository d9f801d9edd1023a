/*
 * Shows the letter before the base page receives the argument, since that call moves it away.
 */
#include "menu/LetterPlaceholderPage.h"

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"

namespace tw {

TW_REGISTER_TYPE(LetterPlaceholderPage) {
    type.Field("Title", &LetterPlaceholderPage::Title);
}

void LetterPlaceholderPage::OnNavigatedTo(std::any arg) {
    // Null for any type but std::string, which blanks the title.
    const auto* letter = std::any_cast<std::string>(&arg);
    if (UIText* title = Title.Get()) title->text = letter ? *letter : std::string();
    SimplePage::OnNavigatedTo(std::move(arg));
}

}  // namespace tw
