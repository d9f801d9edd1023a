/*
 * Keeps a set of labels and a fill bar in step with the controls beside them. Start subscribes a
 * handler to each control that is set, and each handler passes on to a Show method that writes the
 * label. The same Show methods are called once from Start, so the labels match the controls before
 * anything changes. References left unset are skipped.
 */
#include "demos/UIGallery.h"

#include <cmath>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Operations.h"

namespace tw {

TW_REGISTER_TYPE(UIGallery) {
    type.Field("clickLabel", &UIGallery::clickLabel)
        .Field("slider", &UIGallery::slider)
        .Field("sliderLabel", &UIGallery::sliderLabel)
        .Field("fillBar", &UIGallery::fillBar)
        .Field("musicToggle", &UIGallery::musicToggle)
        .Field("musicLabel", &UIGallery::musicLabel)
        .Field("sizeToggles", &UIGallery::sizeToggles)
        .Field("sizeLabel", &UIGallery::sizeLabel)
        .Field("nameField", &UIGallery::nameField)
        .Field("greeting", &UIGallery::greeting);
}
TW_REGISTER_OPERATION(UIGallery, CountClick)

void UIGallery::CountClick() {
    ++clicks_;
    if (UIText* t = clickLabel.Get()) t->text = "Clicks: " + std::to_string(clicks_);
}

void UIGallery::Start() {
    if (Slider* s = slider.Get()) {
        s->ValueChanged.Add(this, [this](float v) { ShowSlider(v); });
        ShowSlider(s->GetValue());
    }
    if (Toggle* t = musicToggle.Get()) {
        t->ValueChanged.Add(this, [this](bool on) { ShowMusic(on); });
        ShowMusic(t->GetIsOn());
    }
    // The handler ignores the toggle's new value, because ShowSize reads the whole list again.
    for (const Ref<Toggle>& r : sizeToggles) {
        if (Toggle* t = r.Get()) t->ValueChanged.Add(this, [this](bool) { ShowSize(); });
    }
    ShowSize();
    if (InputField* f = nameField.Get()) {
        f->ValueChanged.Add(this, [this](const std::string& name) { ShowName(name); });
        ShowName(f->GetText());
    }
}

void UIGallery::ShowSlider(float value) {
    // Rounded to the nearest whole number, so 2.6 shows as 3, while the bar below follows the
    // slider's exact position.
    if (UIText* t = sliderLabel.Get())
        t->text = std::to_string(static_cast<int>(std::lround(value)));
    if (UIImage* bar = fillBar.Get()) {
        if (const Slider* s = slider.Get()) bar->fillAmount = s->GetNormalizedValue();
    }
}

void UIGallery::ShowMusic(bool on) {
    if (UIText* t = musicLabel.Get()) t->text = on ? "Music on" : "Music off";
}

// Starts from "none" and lets each switched-on toggle overwrite the text, so the last one in the
// list wins if several are on.
void UIGallery::ShowSize() {
    UIText* label = sizeLabel.Get();
    if (!label) return;
    label->text = "Size: none";
    for (const Ref<Toggle>& r : sizeToggles) {
        if (Toggle* t = r.Get(); t && t->GetIsOn()) label->text = "Size: " + t->GetName();
    }
}

void UIGallery::ShowName(const std::string& name) {
    if (UIText* t = greeting.Get()) t->text = name.empty() ? "Hello!" : "Hello, " + name + "!";
}

}  // namespace tw
