#pragma once
// A settings row that offers the values of an enumeration as radio buttons, one row
// each (RadioButtonTemplate) under ContentList, kept to one on by ToggleGroup.
//
// Set Value (a SettingsEnumValue::Of(...)) and the labels before the first frame; the
// rows are made on it, in the enumeration's declared order, each labelled with
// RadiobuttonsLabels[value] or the value's name and named "1. label", "2. label", ....
// The first row's "Background" image gets RadiobuttonTopBackground, the last one's
// RadiobuttonBotomBackground; Border's preferred height and ContentList's height become
// 100 plus the rows' preferred heights.
//
// The group never ends up with nothing chosen: switching the chosen option off switches
// it straight back on. It reports nothing itself: callers read ChosenValue() or watch
// the toggles.
//
// Errors (logged, no rows made): no value ("Value of SettingsRadioButtonGroup can not be
// null."), a value that is no enumeration value ("Value.GetType() of
// SettingsRadioButtonGroup must be Enum."), an enumeration without values, a value that
// is not one of its enumeration's values, a missing row template, list or toggle group.

#include <map>
#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Entity.h"
#include "ui/SettingsControlBase.h"
#include "ui/SettingsEnumValue.h"

namespace tw {

class LayoutElement;
class Sprite;
class Toggle;
class ToggleGroup;
class UIText;

class SettingsRadioButtonGroup : public SettingsControlBase<std::optional<SettingsEnumValue>> {
    TW_OBJECT(SettingsRadioButtonGroup, SettingsControlBase<std::optional<SettingsEnumValue>>)
public:
    SettingsRadioButtonGroup() = default;

    // Designer-set.
    Ref<UIText> Text;
    Ref<Entity> RadioButtonTemplate;
    Ref<Entity> ContentList;
    Ref<LayoutElement> Border;
    Ref<tw::ToggleGroup> ToggleGroup;
    Ref<Sprite> RadiobuttonTopBackground;
    Ref<Sprite> RadiobuttonBotomBackground;

    // Run-time: labels by enumeration value (created empty).
    std::map<int64_t, std::string> RadiobuttonsLabels;

    std::string Title() const;
    void SetTitle(const std::string& title);

    // The option switched on now (Value until the rows exist).
    std::optional<SettingsEnumValue> ChosenValue() const;
    // The toggle of each value, once the rows are made.
    const std::map<int64_t, Ref<Toggle>>& ValueToggles() const { return _valueCheckboxesMap; }

protected:
    void Start() override;

private:
    void OnRadiobuttonGroupChanged(bool state, Toggle* toggle);
    void SwitchOnOnly(Toggle* on);

    std::map<int64_t, Ref<Toggle>> _valueCheckboxesMap;
    Ref<Toggle> _activToggle;
};

}  // namespace tw
