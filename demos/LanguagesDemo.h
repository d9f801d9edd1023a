#pragma once
// The languages scene (tracewild --scene LanguagesDemo, --lang NAME for the first
// language): the title and the word buttons in the current language, a line of text
// that follows it, the title screen picture through a resource binding, and a button per
// shipped language that switches the run's language and localises the scene again.

#include "platform/scene/Component.h"
#include "platform/system/SystemLanguage.h"

namespace tw {

class LanguagesDemo final : public Component {
    TW_OBJECT(LanguagesDemo, Component)
public:
    LanguagesDemo() = default;

    // The language buttons' operations.
    void ShowEnglish() { Show(SystemLanguage::English); }
    void ShowGerman() { Show(SystemLanguage::German); }
    void ShowFrench() { Show(SystemLanguage::French); }
    void ShowSpanish() { Show(SystemLanguage::Spanish); }

    // Makes `language` the run's system language and runs every localiser of the scene
    // again.
    void Show(SystemLanguage language);
};

}  // namespace tw
