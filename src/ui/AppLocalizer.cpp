/*
 * Turns two settings, a flag to follow the device and a fixed language name, into one language
 * value, and locates the component that holds them. A caller takes the component from Find and
 * tests IsDefaultValues before it calls GetCurrentLanguage, because the default name stands for no
 * language there. InterfaceLanguage wraps that order and answers English in place of an exception.
 * Nothing is cached, so a changed field counts from the next call.
 */
#include "ui/AppLocalizer.h"

#include <algorithm>

#include <stdexcept>

#include "app/EntryPointBase.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/AppServices.h"

namespace tw {

TW_REGISTER_TYPE(AppLocalizer) {
    type.Field("SupportedLanguages", &AppLocalizer::SupportedLanguages);
    type.Field("SystemLanguage", &AppLocalizer::SystemLanguage);
    type.Field("SelectedLanguage", &AppLocalizer::SelectedLanguage);
}

tw::SystemLanguage AppLocalizer::GetCurrentLanguage() const {
    if (SystemLanguage) return Engine::Current().App().GetSystemLanguage();
    const int64_t* value = EnumInfoOf<tw::SystemLanguage>().ValueOf(SelectedLanguage);
    if (!value) {
        throw std::invalid_argument("AppLocalizer: SelectedLanguage '" + SelectedLanguage +
                                    "' is neither \"" + DefaultLocalizationName +
                                    "\" nor a language name");
    }
    return static_cast<tw::SystemLanguage>(*value);
}

bool AppLocalizer::IsDefaultValues() const {
    return !SystemLanguage && SelectedLanguage == DefaultLocalizationName;
}

std::optional<tw::SystemLanguage> AppLocalizer::LanguageFromOption(std::string_view text) {
    // Enumeration names come first, and only text that is none of them is read as a locale code:
    // "German" ends here, "de" goes on to LanguageFromLocale.
    if (const int64_t* value = EnumInfoOf<tw::SystemLanguage>().ValueOf(text))
        return static_cast<tw::SystemLanguage>(*value);
    const tw::SystemLanguage fromLocale = AppServices::LanguageFromLocale(std::string(text));
    if (fromLocale == tw::SystemLanguage::Unknown) return std::nullopt;
    return fromLocale;
}

tw::SystemLanguage AppLocalizer::InterfaceLanguage(const AppLocalizer* localizer) {
    if (!localizer || localizer->IsDefaultValues()) return tw::SystemLanguage::English;
    tw::SystemLanguage language;
    try {
        language = localizer->GetCurrentLanguage();
    } catch (const std::exception&) {
        return tw::SystemLanguage::English;
    }
    const auto& supported = localizer->SupportedLanguages;
    // With SupportedLanguages empty the search finds nothing, so the answer is English whatever
    // the language.
    if (language == tw::SystemLanguage::Unknown ||
        std::find(supported.begin(), supported.end(), language) == supported.end())
        return tw::SystemLanguage::English;
    return language;
}

AppLocalizer* AppLocalizer::Find() {
    // An entry settles the search even when its object has no AppLocalizer: the result is then
    // null and the loaded scenes are not searched.
    if (const EntryPointBase* entry = EntryPointBase::Current.Get())
        return entry->GetComponent<AppLocalizer>();
    const SceneManager& scenes = Engine::Current().Scenes();
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        for (Entity* root : scenes.GetSceneAt(i)->GetRootObjects())
            if (auto* found = root->GetComponentInChildren<AppLocalizer>(true)) return found;
    }
    return nullptr;
}

}  // namespace tw
