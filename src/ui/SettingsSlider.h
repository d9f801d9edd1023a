#pragma once
// A slider row of a settings list: a label and a slider. The template binds the
// slider's value change to ChangedValue (designer call list "onValueChanged").

#include <string>

#include "platform/core/Ref.h"
#include "ui/SettingsControlBase.h"

namespace tw {

class Slider;
class UIText;

class SettingsSlider : public SettingsControlBase<float> {
    TW_OBJECT(SettingsSlider, SettingsControlBase<float>)
public:
    SettingsSlider() = default;

    // Designer-set.
    Ref<tw::Slider> Slider;
    Ref<UIText> Text;

    std::string Label() const;
    void SetLabel(const std::string& label);
    // The slider's bounds; read back truncated towards zero. 0 without a slider.
    int Max() const;
    void SetMax(int value);
    int Min() const;
    void SetMin(int value);
    // Value from the slider (and so OnChange).
    void ChangedValue();

protected:
    // The slider shows Value, without notifying.
    void Start() override;
};

}  // namespace tw
