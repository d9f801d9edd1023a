#pragma once
// The image popup: a picture (Message) fitted into the screen with a margin, buttons in
// a strip along its bottom, an optional close button at its top right, over a gray
// dimming layer (the image on BackgroundTransform). The picture slides.
//
// Essential parts, without which the template is refused (PopUpBase): Message (the
// picture, which slides) and YesButton (the answer). Without BackgroundTransform, or
// without an image on it, nothing dims and the fade is skipped.
//
// Init(texture, count): the dimming layer goes behind everything, the picture takes the
// texture at its pixel size fitted into (screen / canvas scale) - 2 m, with
// m = screen width / 100 x MarginPercent pixels, then SetButtonsCount(count): buttons
// w / count wide (1: Yes alone, centred at the bottom, half as wide) and h x
// ButtonsHeightInPercents / 100 high; the close button is a square of that height. The
// button labels take 40 % of the button height as their font size.

#include <vector>

#include "ui/ImagePopUpBase.h"
#include "ui/TextFit.h"

namespace tw {

class CanvasGroup;
class RectTransform;
class UIImage;

class ImagePopUp final : public ImagePopUpBase {
    TW_OBJECT(ImagePopUp, ImagePopUpBase)
public:
    ImagePopUp() = default;

    // Designer-set.
    Ref<CanvasGroup> Container;
    Ref<RectTransform> BackgroundTransform;
    Ref<UIImage> Message;  // shows the picture

    void Init(Texture* texture, int buttonCount) override;
    void SetButtonsCount(int count);
    // Refuses (logs) none: a popup without a picture keeps its current one.
    void SetTexture(Texture* texture);

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    Transform* ObjectForOpenCloseAnimation() const override;
    void OnTick(float value) override;
    void DisableTouches() override;

private:
    Ref<UIImage> _grayBackground;
    std::vector<Ref<Entity>> _buttonsOrderedByPriority;
    OneLineTexts _labels;
};

}  // namespace tw
