/*
 * Copies one value, chosen by language, into a field known only by its name at run time. Each
 * enabling runs Init, which finds the localizer, resolves the field, asks GetObject for the value,
 * unboxes it and writes it. GetObject returns a reference to one of the component's own members,
 * and Init uses that identity to tell whether the default can still stand in.
 */
#include "ui/ComponentLockalizer.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ComponentLockalizer) {
    type.Field("AppLocalizer", &ComponentLockalizer::AppLocalizer);
    type.Field("DefaultValue", &ComponentLockalizer::DefaultValue);
    type.Field("FieldType", &ComponentLockalizer::FieldType);
    type.Field("LanguageObjectPair", &ComponentLockalizer::LanguageObjectPair);
    type.Field("LocalizationValues", &ComponentLockalizer::LocalizationValues);
    type.Field("TargetField", &ComponentLockalizer::TargetField);
    type.Field("TargetComponent", &ComponentLockalizer::TargetComponent);
}

void ComponentLockalizer::Init() {
    // The result stays in the field, so later calls search only while it is unset. Finding none is
    // no error, since GetObject then picks DefaultValue.
    if (!AppLocalizer) AppLocalizer = tw::AppLocalizer::Find();
    Component* target = TargetComponent.Get();
    if (!target || TargetField.empty()) {
        Log::Error("ComponentLockalizer: the target component and the target field must be set.",
                   this);
        return;
    }
    const FieldInfo* field = target->GetType().FindField(TargetField);
    if (!field) {
        Log::Warning("ComponentLockalizer: " + target->GetType().Name() + " has no field '" +
                         TargetField + "'; nothing is written.",
                     this);
        return;
    }
    const SerializableValue& chosen = GetObject();
    std::string why;
    Boxed value = chosen.Value(why);
    // Addresses are compared, not contents: when GetObject already returned DefaultValue, there is
    // nothing left to fall back on.
    if (!why.empty() && &chosen != &DefaultValue) {
        // A damaged picture of one language must not leave the field empty.
        Log::Error("ComponentLockalizer: " + why + "; the default value is used.", this);
        // The next test reads why again, so the default is written only if this call leaves it
        // empty.
        value = DefaultValue.Value(why);
    }
    if (!why.empty()) {
        Log::Error("ComponentLockalizer: " + why + "; nothing is written.", this);
        return;
    }
    if (!field->Write(target, value)) {
        Log::Warning("ComponentLockalizer: the value does not fit " + target->GetType().Name() +
                         "." + TargetField + " (a " + field->Type().Describe() +
                         "); nothing is written.",
                     this);
    }
}

const SerializableValue& ComponentLockalizer::GetObject() const {
    const tw::AppLocalizer* localizer = AppLocalizer.Get();
    if (!localizer || localizer->IsDefaultValues()) return DefaultValue;
    SystemLanguage language;
    try {
        language = localizer->GetCurrentLanguage();
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "; the default value is used.", this);
        return DefaultValue;
    }
    // The position found here indexes the parallel list. With German and French listed but a
    // single value, German gets value 0, while French has index 1, not below the size 1, and takes
    // the default with a warning. A language listed twice uses its first position.
    const auto it = std::find(LanguageObjectPair.begin(), LanguageObjectPair.end(), language);
    const size_t index = static_cast<size_t>(it - LanguageObjectPair.begin());
    if (it == LanguageObjectPair.end()) return DefaultValue;
    if (index >= LocalizationValues.size()) {
        Log::Warning("ComponentLockalizer: no value for the language at position " +
                         std::to_string(index) + "; the default value is used.",
                     this);
        return DefaultValue;
    }
    return LocalizationValues[index];
}

}  // namespace tw
