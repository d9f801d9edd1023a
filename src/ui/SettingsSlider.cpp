/*
 * Links a settings value with a slider: Start puts the value into the slider once, and
 * ChangedValue brings the slider's value back and notifies.
 */
#include "ui/SettingsSlider.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/Slider.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Operations.h"

namespace tw {

TW_REGISTER_TYPE(SettingsSlider) {
    type.Field("Slider", &SettingsSlider::Slider);
    type.Field("Text", &SettingsSlider::Text);
}
TW_REGISTER_OPERATION(SettingsSlider, ChangedValue)

std::string SettingsSlider::Label() const {
    return TextOf(Text.Get());
}

void SettingsSlider::SetLabel(const std::string& label) {
    SetTextOf(Text.Get(), label);
}

int SettingsSlider::Max() const {
    // The cast drops the fraction, so a bound of 2.7 reads as 2 and one of -2.7 as -2.
    return Slider ? static_cast<int>(Slider->maxValue) : 0;
}
void SettingsSlider::SetMax(int value) {
    if (Slider) Slider->SetMaxValue(static_cast<float>(value));
}
int SettingsSlider::Min() const {
    return Slider ? static_cast<int>(Slider->minValue) : 0;
}
void SettingsSlider::SetMin(int value) {
    if (Slider) Slider->SetMinValue(static_cast<float>(value));
}

void SettingsSlider::ChangedValue() {
    if (Slider) SetValue(Slider->GetValue());
}

void SettingsSlider::Start() {
    // Set without notifying, since a notification would run the bound ChangedValue and raise
    // OnChange for a value that nobody changed.
    if (Slider) Slider->SetValueWithoutNotify(Value());
}

}  // namespace tw
