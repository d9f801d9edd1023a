#pragma once
// Shows a UI image (and, with IsButton, its button's pressed sprite) in the current
// language: on the first frame, and again on ChangeLocalization(), the sprite at
//   "LocalizedTextures/" + language name + "/" + SubfolderName + "/" + sprite name
// (German, subfolder Menu, sprite btn_play: "LocalizedTextures/German/Menu/btn_play"),
// loaded through the entry's resource loader (the built-in resources without one), in
// place of the sprite the image shows. The language: English while the AppLocalizer
// reports default values (or there is none, or its language is no name); else its
// current language, English when that is not among its SupportedLanguages or is
// Unknown. With SetNativeSize the image takes its sprite's native size divided by the
// graphics scaling coefficient (GraphicCoefficient).
//
// A picture missing from the language's folder leaves the image (or the pressed state)
// without a sprite, as the built-in strategy gives none, with a warning naming the path
// and the object. One that is there but does not load (damaged) is an error, and the
// English picture of the same name is shown in its place.

#include <string>

#include "platform/core/Ref.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/system/SystemLanguage.h"
#include "ui/AppLocalizer.h"

namespace tw {

class ImageLocalizer final : public Component {
    TW_OBJECT(ImageLocalizer, Component)
public:
    ImageLocalizer() = default;

    bool SetNativeSize = false;
    bool IsButton = false;
    std::string SubfolderName;

    // The first frame's step: picks the language (above), loads its pictures and updates
    // the size. Run it again after the language changed.
    void Init();
    // Loads the pictures for the stored language again and updates the size.
    void ChangeLocalization();
    // The language the pictures were last chosen for (English until the first frame).
    SystemLanguage CurrentLanguage() const { return _currentLanguage; }
    // "LocalizedTextures/<language>/<SubfolderName>/<spriteName>".
    std::string LocalizedPath(const std::string& spriteName) const;

protected:
    void OnCreate() override;
    void Start() override;

private:
    void LoadPictures();
    void UpdateSize();
    Sprite* LoadLocalized(const Sprite* current);

    SystemLanguage _currentLanguage = SystemLanguage::English;
    Ref<UIImage> _image;
    Ref<Button> _button;
    Ref<RectTransform> _rectTransform;
    float _coefficient = 1;
    Ref<AppLocalizer> _appLocalizer;
};

}  // namespace tw
