#pragma once
// The controls of a settings list (SettingsHelper): each holds a typed value and tells
// its subscribers when the value is set through it.
//
// Caller order: SettingsHelper::AddControl<T>(), then InitValue (or Value), the label and
// OnChange, all before the control's first frame: a control copies its value into its
// widget on its first frame.
//
// SettingsControl is the untyped component base every control derives from (the type
// registry's view of them); SettingsControlBase<T> adds the value.

#include <string>

#include "platform/core/Multicast.h"
#include "platform/scene/Component.h"

namespace tw {

class UIText;

class SettingsControl : public Component {
    TW_OBJECT(SettingsControl, Component)
protected:
    SettingsControl() = default;

    // The label texts of the controls; empty and nothing without a text.
    static std::string TextOf(const UIText* text);
    static void SetTextOf(UIText* text, const std::string& value);
};

template <class T>
class SettingsControlBase : public SettingsControl {
public:
    // Raised with the new value each time Value is set (not by InitValue).
    Action<T> OnChange;

    const T& Value() const { return _value; }
    // Stores, then notifies OnChange.
    void SetValue(T value) {
        _value = std::move(value);
        OnChange.Invoke(_value);
    }
    // Stores without notifying: the starting value.
    void InitValue(T value) { _value = std::move(value); }

protected:
    SettingsControlBase() = default;
    T _value{};
};

}  // namespace tw
