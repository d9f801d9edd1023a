#pragma once
// The component of the popups demo scene (tracewild --scene PopupsDemo): the scene's
// buttons open each kind of popup (and two text popups at once), the last result shows
// in a label, and the back key (Escape) closes the topmost open popup. The popups are
// made from their templates under this component's scene object.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "ui/PopUpBase.h"

namespace tw {

class Entity;
class ImagePopUp;
class InputPopUp;
class SimpleImagePopUp;
class Texture;
class TextPopUp;
class UIText;

class PopupsDemo final : public Component {
    TW_OBJECT(PopupsDemo, Component)
public:
    PopupsDemo() = default;

    // Designer-set.
    Ref<Entity> TextPopUpTemplate;
    Ref<Entity> ImagePopUpTemplate;
    Ref<Entity> InputPopUpTemplate;
    Ref<Entity> SimpleImagePopUpTemplate;
    Ref<Texture> Picture;  // for the image popup
    Ref<UIText> ResultLabel;

    TextPopUp* ShowTextPopUp(const std::string& title, const std::string& message);
    ImagePopUp* ShowImagePopUp();
    InputPopUp* ShowInputPopUp();
    SimpleImagePopUp* ShowSimpleImagePopUp();

    // The scene's buttons.
    void OpenTextPopUp();
    void OpenTwoPopUps();
    void OpenImagePopUp();
    void OpenInputPopUp();
    void OpenSimpleImagePopUp();

protected:
    void Update() override;

private:
    void Report(const std::string& text);
    void Watch(PopUpBase* popup, const std::string& kind);
};

}  // namespace tw
