#pragma once
// The image button: the UI image on its own scene object shows PressedSprite while a
// pointer holds it down and NormalSprite otherwise (resized to the picture's own size
// with SetSourceSize). It raises no click itself: put a simple or lockable button
// beside it for the action.
//
// On its first frame it takes the UI image of its scene object as TargetImage; without
// one an error is logged and the button stays without an image. Without a NormalSprite
// the image's own sprite at that moment is the normal look.

#include "platform/core/Ref.h"
#include "platform/gui/PointerEvents.h"
#include "ui/UIImageButtonSimpleBase.h"

namespace tw {

class Sprite;
class UIImage;

class UIImageButtonSimple : public UIImageButtonSimpleBase,
                            public IPointerDownHandler,
                            public IPointerUpHandler {
    TW_OBJECT(UIImageButtonSimple, UIImageButtonSimpleBase)
public:
    UIImageButtonSimple() = default;

    Ref<UIImage> TargetImage;
    // Designer-set.
    Ref<Sprite> PressedSprite;
    Ref<Sprite> NormalSprite;

    void OnPress(bool pressed) override;
    bool IsPressed() const { return _pressed; }

    // The primary mouse button or a finger.
    void OnPointerDown(const PointerEventData& e) override {
        if (e.button == PointerButton::Left) OnPress(true);
    }
    void OnPointerUp(const PointerEventData& e) override {
        if (e.button == PointerButton::Left) OnPress(false);
    }

protected:
    void Start() override;

private:
    bool _pressed = false;
};

}  // namespace tw
