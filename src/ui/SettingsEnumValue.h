#pragma once
// One value of a registered enumeration (TW_DECLARE_ENUM / TW_REGISTER_ENUM), with the
// enumeration it belongs to: what a radio-button group of a settings list holds.

#include <cstdint>
#include <string>

#include "platform/core/TypeInfo.h"

namespace tw {

struct SettingsEnumValue {
    // The enumeration; none for a value that is no enumeration value.
    const EnumInfo* Enum = nullptr;
    int64_t Value = 0;

    template <class E>
    static SettingsEnumValue Of(E value) {
        return {&EnumInfoOf<E>(), static_cast<int64_t>(value)};
    }
    template <class E>
    E As() const {
        return static_cast<E>(Value);
    }
    // The declared name, or the number when the enumeration has no such value.
    std::string Name() const {
        const std::string* name = Enum ? Enum->NameOf(Value) : nullptr;
        return name ? *name : std::to_string(Value);
    }
    bool operator==(const SettingsEnumValue& other) const {
        return Enum == other.Enum && Value == other.Value;
    }
};

}  // namespace tw
