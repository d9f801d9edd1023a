#pragma once
// Writes a per-language value into a named field of another component each time it is
// enabled: the value of the current language when LanguageObjectPair lists it (its
// entry of the parallel LocalizationValues), else DefaultValue; DefaultValue too while
// the AppLocalizer reports default values or there is none. Fields are found through
// the type registry's run-time field access (designer-set fields), so a UIText's
// "text" or an image's "color" can follow the language.
//
// Bad data: no target component or field is the error "ComponentLockalizer: the target
// component and the target field must be set."; a field the component does not have,
// or one the value does not fit, is a warning naming both; nothing is written then.
// An object value is loaded only for the language shown; one that is missing or damaged
// is an error, and DefaultValue is written instead.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/system/SystemLanguage.h"
#include "ui/AppLocalizer.h"
#include "ui/SerializableValue.h"

namespace tw {

class ComponentLockalizer final : public Component {
    TW_OBJECT(ComponentLockalizer, Component)
public:
    ComponentLockalizer() = default;

    // The language source; when unset, AppLocalizer::Find() (the entry's).
    Ref<tw::AppLocalizer> AppLocalizer;
    SerializableValue DefaultValue;
    // The field's type, for the designer; not used at run time.
    std::string FieldType;
    std::vector<SystemLanguage> LanguageObjectPair;
    // Parallel to LanguageObjectPair.
    std::vector<SerializableValue> LocalizationValues;
    // The field of TargetComponent to write.
    std::string TargetField;
    Ref<Component> TargetComponent;

    // Finds the AppLocalizer when unset and writes GetObject() into the target field.
    void Init();
    // The value for the current language (see above).
    const SerializableValue& GetObject() const;

protected:
    void OnEnable() override { Init(); }
};

}  // namespace tw
