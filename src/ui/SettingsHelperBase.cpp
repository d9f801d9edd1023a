/*
 * Copies the template of a requested control type into the list, names and records the new row,
 * then lets the derived helper lay it out. The derived helper must have filled
 * _templatesDictionary before the first call.
 */
#include "ui/SettingsHelperBase.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

TW_REGISTER_TYPE(SettingsHelperBase) {
    type.Field("SettingsList", &SettingsHelperBase::SettingsList);
}

Entity* SettingsHelperBase::AddControlObject(const TypeInfo& type) {
    if (!SettingsList) {
        Log::Error("Can`t find SettingsList.", this);
        return nullptr;
    }
    const auto found = _templatesDictionary.find(&type);
    if (found == _templatesDictionary.end() || !found->second) {
        Log::Error("No good prefab for specified type.", this);
        return nullptr;
    }
    Entity* row = EntityExtendetMethods::AddChild(SettingsList.Get(), found->second.Get());
    if (!row) return nullptr;
    // The number is the count before the row is recorded, so the first row gets 0; recording it
    // first would shift each number by one.
    row->SetName(std::to_string(_setttingsControls.size()) + "." + row->GetName());
    _setttingsControls.push_back(row);
    if (!row->GetComponent(type)) {
        Log::Error("The settings control component " + type.Name() + " is missing on " +
                       row->GetName() + ".",
                   this);
    }
    InitComponent(row);
    return row;
}

}  // namespace tw
