#pragma once
// A stand-in for the game page until it exists: a plain page that shows the letter it was
// opened with (a std::string argument) in Title; its back button returns to the map.
#include <any>
#include "navigation/SimplePage.h"
#include "platform/core/Ref.h"

namespace tw {

class UIText;

class LetterPlaceholderPage : public SimplePage {
    TW_OBJECT(LetterPlaceholderPage, SimplePage)
public:
    LetterPlaceholderPage() = default;
    Ref<UIText> Title;  // designer-set
    void OnNavigatedTo(std::any arg) override;
};

}  // namespace tw
