#pragma once
// The component of the UI gallery scene (tracewild --scene UIGallery): it joins the
// gallery's controls to the labels that show their state, so every widget can be seen
// working. The play button's click reaches CountClick through the scene's onClick
// call list; the rest is wired up on the first frame.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class InputField;
class Slider;
class Toggle;
class UIImage;
class UIText;

class UIGallery final : public Component {
    TW_OBJECT(UIGallery, Component)
public:
    UIGallery() = default;

    // Designer-set.
    Ref<UIText> clickLabel;
    Ref<Slider> slider;
    Ref<UIText> sliderLabel;
    Ref<UIImage> fillBar;  // filled as far as the slider
    Ref<Toggle> musicToggle;
    Ref<UIText> musicLabel;
    std::vector<Ref<Toggle>> sizeToggles;
    Ref<UIText> sizeLabel;
    Ref<InputField> nameField;
    Ref<UIText> greeting;

    void CountClick();
    int Clicks() const { return clicks_; }

protected:
    void Start() override;

private:
    void ShowSlider(float value);
    void ShowMusic(bool on);
    void ShowSize();
    void ShowName(const std::string& name);

    int clicks_ = 0;
};

}  // namespace tw
