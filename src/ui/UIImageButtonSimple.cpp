/*
 * Takes the image on its own scene object at the first frame, then swaps that image's sprite on
 * each press and release.
 */
#include "ui/UIImageButtonSimple.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(UIImageButtonSimple) {
    type.Field("PressedSprite", &UIImageButtonSimple::PressedSprite);
    type.Field("NormalSprite", &UIImageButtonSimple::NormalSprite);
}

void UIImageButtonSimple::Start() {
    TargetImage = GetComponent<UIImage>();
    if (!TargetImage) {
        tw::Log::Error("UIImageButtonSimple on '" + GetName() +
                           "' cannot find its image: add a UI image (UIImage) to the scene "
                           "object.",
                       this);
        return;
    }
    // Kept before a press swaps the picture, so the release has a sprite to return to.
    if (!NormalSprite) NormalSprite = TargetImage->GetSprite();
}

void UIImageButtonSimple::OnPress(bool pressed) {
    // Recorded before the early returns, so IsPressed is right even without an image or a sprite.
    _pressed = pressed;
    UIImage* image = TargetImage.Get();
    if (!image) return;
    Sprite* sprite = pressed ? PressedSprite.Get() : NormalSprite.Get();
    if (!sprite) return;  // an image without a sprite would draw a plain block
    image->SetSprite(sprite);
    // After the swap, as the native size is that of the current sprite.
    if (SetSourceSize) image->SetNativeSize();
}

}  // namespace tw
