/*
 * Builds radio buttons for the values of an enumeration and keeps a single choice among them.
 * Start checks the value and the references, makes the rows, records each toggle by its value and
 * switches on the starting one. After that a toggle's change runs OnRadiobuttonGroupChanged, which
 * compares it with _activToggle, the last accepted choice. The choice lives in the toggles:
 * ChosenValue reads it from them, and the stored Value is not changed here.
 */
#include "ui/SettingsRadioButtonGroup.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/LayoutElement.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/ToggleGroup.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/scene/RectTransform.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

TW_REGISTER_TYPE(SettingsRadioButtonGroup) {
    type.Field("Text", &SettingsRadioButtonGroup::Text);
    type.Field("RadioButtonTemplate", &SettingsRadioButtonGroup::RadioButtonTemplate);
    type.Field("ContentList", &SettingsRadioButtonGroup::ContentList);
    type.Field("Border", &SettingsRadioButtonGroup::Border);
    type.Field("ToggleGroup", &SettingsRadioButtonGroup::ToggleGroup);
    type.Field("RadiobuttonTopBackground", &SettingsRadioButtonGroup::RadiobuttonTopBackground);
    type.Field("RadiobuttonBotomBackground", &SettingsRadioButtonGroup::RadiobuttonBotomBackground);
}

namespace {

constexpr float kStartHeight = 100;

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// Takes the first image whose object is named exactly "Background". Null when there is none, and
// the row then keeps the look of its template.
UIImage* FindBackground(Entity* row) {
    for (UIImage* image : row->GetComponentsInChildren<UIImage>(true))
        if (image->GetEntity()->GetName() == "Background") return image;
    return nullptr;
}

}  // namespace

std::string SettingsRadioButtonGroup::Title() const {
    return TextOf(Text.Get());
}

void SettingsRadioButtonGroup::SetTitle(const std::string& title) {
    SetTextOf(Text.Get(), title);
}

// Looks for a toggle that is on and pairs its number with the enumeration of Value. With none on
// it falls back to Value itself.
std::optional<SettingsEnumValue> SettingsRadioButtonGroup::ChosenValue() const {
    const std::optional<SettingsEnumValue>& value = Value();
    if (!value || !value->Enum) return value;
    for (const auto& [v, toggle] : _valueCheckboxesMap)
        if (toggle && toggle->GetIsOn()) return SettingsEnumValue{value->Enum, v};
    return value;
}

void SettingsRadioButtonGroup::Start() {
    const std::optional<SettingsEnumValue>& value = Value();
    if (!value) {
        Log::Error("Value of SettingsRadioButtonGroup can not be null.", this);
        return;
    }
    if (!value->Enum) {
        Log::Error("Value.GetType() of SettingsRadioButtonGroup must be Enum.", this);
        return;
    }
    const EnumInfo& info = *value->Enum;
    // Checked before any row is made, so a bad group shows no half-built list.
    if (info.values.empty()) {
        Log::Error("SettingsRadioButtonGroup: the enumeration " + info.name +
                       " has no values; no options shown.",
                   this);
        return;
    }
    // The starting value must be a declared one, because its toggle is looked up by that number
    // once the rows are made.
    if (!info.NameOf(value->Value)) {
        Log::Error("SettingsRadioButtonGroup: " + std::to_string(value->Value) +
                       " is not a value of " + info.name + "; no options shown.",
                   this);
        return;
    }
    if (!RadioButtonTemplate || !ContentList || !ToggleGroup) {
        Log::Error(
            "SettingsRadioButtonGroup: set RadioButtonTemplate, ContentList and ToggleGroup; "
            "no options shown.",
            this);
        return;
    }

    float height = kStartHeight;
    const size_t count = info.values.size();
    for (size_t i = 0; i < count; ++i) {
        const int64_t v = info.values[i].second;
        Entity* row = EntityExtendetMethods::AddChild(ContentList.Get(), RadioButtonTemplate.Get());
        Toggle* toggle = row ? row->GetComponentInChildren<tw::Toggle>(true) : nullptr;
        if (!toggle) {
            Log::Error("SettingsRadioButtonGroup: the row template has no Toggle.", this);
            // The copy is already in the list by now, so it has to be destroyed or a row that
            // cannot be chosen would stay there.
            if (row) EntityExtendetMethods::Destroy(row);
            continue;
        }
        toggle->SetGroup(ToggleGroup.Get());
        _valueCheckboxesMap[v] = toggle;
        // The handler holds a Ref and checks it on each call instead of keeping a raw pointer, so
        // a toggle that is gone by then is skipped.
        Ref<tw::Toggle> ref = toggle;
        toggle->ValueChanged.Add(this, [this, ref](bool state) {
            if (tw::Toggle* t = ref.Get()) OnRadiobuttonGroupChanged(state, t);
        });

        if (UIText* label = toggle->GetEntity()->GetComponentInChildren<UIText>(true)) {
            const auto it = RadiobuttonsLabels.find(v);
            label->text = it != RadiobuttonsLabels.end() ? it->second : info.values[i].first;
            row->SetName(std::to_string(i + 1) + ". " + label->text);
        }
        if (UIImage* background = FindBackground(row)) {
            // The first test wins when there is a single value, so that row gets the top picture.
            // Of three rows, the middle one keeps the template's picture.
            if (i == 0)
                background->SetSprite(RadiobuttonTopBackground.Get());
            else if (i == count - 1)
                background->SetSprite(RadiobuttonBotomBackground.Get());
        }
        // Measured after the label is set, as the text can affect the preferred height. Three rows
        // of 40 give 100 + 3 * 40 = 220.
        height += LayoutUtility::GetPreferredHeight(*row->GetRectTransform());
    }
    if (Border) Border->preferredHeight = height;
    if (RectTransform* list = ContentList->GetRectTransform())
        list->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);

    const auto chosen = _valueCheckboxesMap.find(value->Value);
    // Empty when the row of the chosen value was dropped above; SwitchOnOnly then gets null and
    // leaves the recorded toggles off.
    _activToggle = chosen != _valueCheckboxesMap.end() ? chosen->second : Ref<tw::Toggle>();
    SwitchOnOnly(_activToggle.Get());
}

// Sets the toggles without notifying, so that a correction made from inside
// OnRadiobuttonGroupChanged does not call it again.
void SettingsRadioButtonGroup::SwitchOnOnly(Toggle* on) {
    for (auto& [v, toggle] : _valueCheckboxesMap) {
        if (toggle && toggle.Get() != on) toggle->SetIsOnWithoutNotify(false);
    }
    if (on) on->SetIsOnWithoutNotify(true);
}

// Settles the choice whichever order the changes arrive in. Say A is chosen and B is pressed: B's
// call with state true makes B the active toggle and switches A off. If A's switch-off is reported
// first, while nothing is on, A is switched back on, and B's call then switches it off again. A
// call with state false while another toggle is on changes nothing and is just logged.
void SettingsRadioButtonGroup::OnRadiobuttonGroupChanged(bool state, Toggle* toggle) {
    bool anyOn = false;
    for (auto& [v, t] : _valueCheckboxesMap)
        anyOn = anyOn || (t && t->GetIsOn());
    if (!anyOn) {
        if (_activToggle) _activToggle->SetIsOnWithoutNotify(true);
        return;
    }
    if (state && toggle != _activToggle.Get()) {
        _activToggle = toggle;
        SwitchOnOnly(toggle);
    }
    Log::Info(std::string("@@@@@") + TrueFalse(anyOn) + " " + TrueFalse(state) + " " +
                  toggle->GetEntity()->GetName(),
              this);
}

}  // namespace tw
