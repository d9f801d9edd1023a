/*
 * Swaps an image's sprite, and a button's pressed sprite, for the picture of the same name in the
 * current language's folder. OnCreate gathers the neighbouring components, Start reads the size
 * coefficient and calls Init, and Init settles the language before it loads the pictures and
 * resizes. The sprite already in place is the key: its name ends the path, so one must be set
 * before the first load.
 */
#include "ui/ImageLocalizer.h"

#include <algorithm>
#include <exception>

#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "resources/GraphicCoefficient.h"
#include "resources/ResourcesLoaderBase.h"
#include "resources/ResourcesLoaders.h"

namespace tw {

TW_REGISTER_TYPE(ImageLocalizer) {
    type.Field("SetNativeSize", &ImageLocalizer::SetNativeSize);
    type.Field("IsButton", &ImageLocalizer::IsButton);
    type.Field("SubfolderName", &ImageLocalizer::SubfolderName);
}

void ImageLocalizer::OnCreate() {
    _image = GetComponent<UIImage>();
    _button = GetComponent<Button>();
    // The cast gives null on an object without a RectTransform, and UpdateSize then leaves the
    // size alone.
    _rectTransform = dynamic_cast<RectTransform*>(GetTransform());
    _appLocalizer = AppLocalizer::Find();
}

void ImageLocalizer::Start() {
    _coefficient = GraphicCoefficient::GetCoefficient();
    Init();
}

void ImageLocalizer::Init() {
    SystemLanguage language = SystemLanguage::English;
    const AppLocalizer* localizer = _appLocalizer.Get();
    if (!localizer) {
        Log::Warning("ImageLocalizer: no AppLocalizer on the entry's object; English is shown.",
                     this);
    } else if (!localizer->IsDefaultValues()) {
        try {
            language = localizer->GetCurrentLanguage();
        } catch (const std::exception& e) {
            Log::Error(std::string(e.what()) + "; English is shown.", this);
        }
    }
    if (language != _currentLanguage && localizer) {
        _currentLanguage = language;
        const auto& supported = localizer->SupportedLanguages;
        // A language outside SupportedLanguages becomes English here, before any path is built. If
        // German is not listed, _currentLanguage ends as English, and a later Init repeats the
        // test because the two still differ.
        if (std::find(supported.begin(), supported.end(), language) == supported.end() ||
            language == SystemLanguage::Unknown) {
            _currentLanguage = SystemLanguage::English;
        }
    }
    LoadPictures();
    UpdateSize();
}

// Reloads in the language Init settled on; the localizer is not asked again.
void ImageLocalizer::ChangeLocalization() {
    LoadPictures();
    UpdateSize();
}

// For German, subfolder "Menu" and sprite "play" this gives "LocalizedTextures/German/Menu/play".
// A value without a name in the enumeration uses the English folder.
std::string ImageLocalizer::LocalizedPath(const std::string& spriteName) const {
    const std::string* language =
        EnumInfoOf<SystemLanguage>().NameOf(static_cast<int64_t>(_currentLanguage));
    return "LocalizedTextures/" + (language ? *language : std::string("English")) + "/" +
           SubfolderName + "/" + spriteName;
}

Sprite* ImageLocalizer::LoadLocalized(const Sprite* current) {
    if (!current) {
        Log::Warning("ImageLocalizer on " + GetEntity()->GetName() +
                         ": no sprite to localise (its name names the picture).",
                     this);
        return nullptr;
    }
    const std::string path = LocalizedPath(current->GetName());
    Sprite* sprite = nullptr;
    try {
        sprite = CurrentResourcesLoader().Load<Sprite>(path);
    } catch (const std::exception& e) {
        Log::Warning("ImageLocalizer on " + GetEntity()->GetName() + ": " + e.what(), this);
        return nullptr;
    }
    if (sprite) return sprite;
    // A file there that did not load is damaged: the English picture stands in, so a
    // button keeps its face.
    AssetStore* store = AssetStore::Current();
    if (_currentLanguage != SystemLanguage::English && store &&
        store->Exists(path, Sprite::StaticType())) {
        const std::string english =
            "LocalizedTextures/English/" + SubfolderName + "/" + current->GetName();
        try {
            sprite = CurrentResourcesLoader().Load<Sprite>(english);
        } catch (const std::exception&) {
            // This failure gets no log of its own; the null makes the message below say that
            // nothing is shown.
            sprite = nullptr;
        }
        Log::Error("ImageLocalizer on " + GetEntity()->GetName() + ": the picture " + path +
                       " is damaged; " + (sprite ? "the English one is shown." : "it shows none."),
                   this);
        return sprite;
    }
    Log::Warning(
        "ImageLocalizer on " + GetEntity()->GetName() + ": no picture " + path + "; it shows none.",
        this);
    return sprite;
}

void ImageLocalizer::LoadPictures() {
    UIImage* image = _image.Get();
    if (!image) {
        Log::Warning("ImageLocalizer on " + GetEntity()->GetName() + ": no UIImage beside it.",
                     this);
        return;
    }
    image->SetSprite(LoadLocalized(image->GetSprite()));
    Button* button = _button.Get();
    if (IsButton && button && button->spriteState.pressedSprite)
        button->spriteState.pressedSprite = LoadLocalized(button->spriteState.pressedSprite.Get());
}

void ImageLocalizer::UpdateSize() {
    UIImage* image = _image.Get();
    RectTransform* rect = _rectTransform.Get();
    if (!SetNativeSize || !image || !rect) return;
    const float coefficient = _coefficient > 0 ? _coefficient : 1.0f;
    // Going back to the native size first keeps repeated calls from dividing an already reduced
    // size. A 400 x 200 picture with coefficient 2 ends at 200 x 100.
    image->SetNativeSize();
    // Both new sizes come from this copy, taken before either axis is changed.
    const Rect r = rect->GetRect();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.width / coefficient);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.height / coefficient);
}

}  // namespace tw
