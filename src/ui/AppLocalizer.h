#pragma once
// The interface language: the device's system language (AppServices, which `tracewild
// --lang NAME` overrides for a run), or one the designer fixes. One AppLocalizer sits on
// the entry component's scene object; ImageLocalizer and ComponentLockalizer follow it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/system/SystemLanguage.h"

namespace tw {

class AppLocalizer final : public Component {
    TW_OBJECT(AppLocalizer, Component)
public:
    AppLocalizer() = default;

    // The languages the content has pictures for; others show English.
    std::vector<tw::SystemLanguage> SupportedLanguages;
    // Follow the device language.
    bool SystemLanguage = true;
    // With SystemLanguage off: a language name of the enumeration ("German", exact case),
    // or DefaultLocalizationName for the designer's default values.
    std::string SelectedLanguage = "Default";

    static inline const std::string DefaultLocalizationName = "Default";

    // The device language, or SelectedLanguage parsed; std::invalid_argument naming it
    // when it is no language name.
    tw::SystemLanguage GetCurrentLanguage() const;
    // False while following the device; else whether SelectedLanguage is "Default".
    bool IsDefaultValues() const;

    // A language by its enumeration name ("German"), or by a locale code ("de",
    // "fr_CA"): what --lang takes. None for anything else.
    static std::optional<tw::SystemLanguage> LanguageFromOption(std::string_view text);
    // The language the interface shows: the current language when it is one of
    // SupportedLanguages, else English (default values, an unknown or unsupported
    // language, or a SelectedLanguage that names none). English without a localizer.
    static tw::SystemLanguage InterfaceLanguage(const AppLocalizer* localizer);
    // The AppLocalizer on the entry component's scene object; without an entry (a scene
    // opened alone) the first one in the loaded scenes; else none.
    static AppLocalizer* Find();
};

}  // namespace tw
