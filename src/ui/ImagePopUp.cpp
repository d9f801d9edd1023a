/*
 * Lays out and runs a popup whose size follows one picture. Creation checks the template's parts
 * and fixes the order in which buttons appear; Init then places the dimming layer, fits the
 * picture to the screen and sizes the buttons from it. That order matters, because the button
 * sizes are read from the picture's rect after it has been scaled. While the popup opens and
 * closes, the progress events drive only the dimming layer's alpha here.
 */
#include "ui/ImagePopUp.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "ui/Stretch.h"
#include "ui/TextFit.h"

namespace tw {

TW_REGISTER_TYPE(ImagePopUp) {
    type.Field("Container", &ImagePopUp::Container)
        .Field("BackgroundTransform", &ImagePopUp::BackgroundTransform)
        .Field("Message", &ImagePopUp::Message);
}

void ImagePopUp::OnCreate() {
    // The checks come before any binding, so a refused popup has no handlers joined and never
    // reaches the base OnCreate.
    if (!Message.Get()) return Refuse("picture (Message)");
    if (!YesButton.Get()) return Refuse("Yes button (YesButton)");
    BindImagePopUp();
    // SetButtonsCount shows a prefix of this list: 1 gives Yes, 2 adds Cancel, 3 adds Later. Until
    // it is filled, no button can be shown.
    _buttonsOrderedByPriority = {YesButton, CancelButton, LaterButton};
    if (RectTransform* b = BackgroundTransform.Get())
        _grayBackground = b->GetEntity()->GetComponent<UIImage>();
    PopUpBase::OnCreate();
}

// The close button is decided here and not in OnCreate, because callers set ShowCloseButton after
// the popup has been created.
void ImagePopUp::Start() {
    PopUpBase::Start();
    Show(CloseButton.Get(), ShowCloseButton);
}

Transform* ImagePopUp::ObjectForOpenCloseAnimation() const {
    const UIImage* m = Message.Get();
    return m ? m->GetTransform() : nullptr;
}

void ImagePopUp::Update() {
    _labels.Update();
}

// The value is not clamped: with the default maximum of 0.5, an eased progress of 1.1 gives an
// alpha of 0.55 for a moment.
void ImagePopUp::OnTick(float value) {
    if (UIImage* gray = _grayBackground.Get()) gray->color.a = MaxAlphaForGrayBackground * value;
}

// Replaces the base's collider switch with one flag on the container, which covers the buttons
// beneath it together.
void ImagePopUp::DisableTouches() {
    if (CanvasGroup* c = Container.Get()) c->blocksRaycasts = false;
}

void ImagePopUp::Init(Texture* texture, int buttonCount) {
    if (RectTransform* b = BackgroundTransform.Get()) b->SetAsFirstSibling();
    SetTexture(texture);
    SetButtonsCount(buttonCount);
}

void ImagePopUp::SetTexture(Texture* texture) {
    UIImage* message = Message.Get();
    if (!message) return;
    // A rejected texture leaves picture and size untouched, and Init still goes on to size the
    // buttons from the current picture.
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) {
        Log::Error(GetEntity()->GetName() + ": SetTexture needs a picture; the popup keeps its own",
                   this);
        return;
    }
    const Vector2 pixels{static_cast<float>(texture->GetWidth()),
                         static_cast<float>(texture->GetHeight())};
    Sprite* sprite = Sprite::Create(texture, Rect(0, 0, pixels.x, pixels.y), {0.5f, 0.5f}, 100);
    message->SetSprite(sprite);
    message->color = Color::White();
    // Sets the size afresh before the scaling below, so a second texture is not multiplied by the
    // first one's factor.
    message->SetNativeSize();
    // Screen pixels per unit where the picture is drawn: the scale factor of a canvas of
    // its own, or of the page canvas it is nested in (a nested canvas keeps factor 1).
    const float lossy = GetTransform()->GetLossyScale().x;
    // A scale of zero would make the division below meaningless, so it counts as 1.
    const float s = lossy > 0 ? lossy : 1.0f;
    const Vector2 screen = Stretch::ScreenSize();
    // The margin stays in screen pixels (not divided by the canvas scale).
    const float m = screen.x / 100.0f * static_cast<float>(MarginPercent);
    // On a 1000 x 800 screen with scale 2 and a margin of 5 percent, m is 50 and the space left is
    // 500 - 100 = 400 by 400 - 100 = 300.
    const Vector2 available = screen * (1.0f / s) - Vector2{2 * m, 2 * m};
    const float c = Stretch::FindScaleCoefficientUniform(available, pixels);
    RectTransform* rect = message->GetRectTransform();
    rect->SetSizeDelta(rect->GetSizeDelta() * c);
}

void ImagePopUp::SetButtonsCount(int count) {
    const UIImage* message = Message.Get();
    if (!message) return;
    const Vector2 size = message->GetRectTransform()->GetRect().Size();
    // Everything is hidden first, so a smaller count on a later call leaves no button over from
    // the earlier one. A count of zero or less stops with all of them hidden.
    for (const Ref<Entity>& b : _buttonsOrderedByPriority)
        Show(b.Get(), false);
    if (count <= 0) return;
    float width = size.x / static_cast<float>(count);
    if (count == 1) {
        if (RectTransform* yes = YesButton.Get() ? YesButton->GetRectTransform() : nullptr) {
            yes->SetPivot({0.5f, 0});
            yes->SetAnchorMin({0.5f, 0});
            yes->SetAnchorMax({0.5f, 0});
        }
        width /= 2;
    }
    // For a picture 600 x 400 with 3 buttons and 20 percent, each button is 200 wide and 80 high,
    // and its labels start at font size 32. A single button would be 300 wide.
    const float height = size.y / 100.0f * static_cast<float>(ButtonsHeightInPercents);
    if (RectTransform* close = CloseButton.Get() ? CloseButton->GetRectTransform() : nullptr)
        close->SetSizeDelta({height, height});
    const size_t shown =
        std::min<size_t>(static_cast<size_t>(count), _buttonsOrderedByPriority.size());
    for (size_t i = 0; i < shown; ++i) {
        Entity* b = _buttonsOrderedByPriority[i].Get();
        if (!b) continue;
        if (RectTransform* r = b->GetRectTransform())
            r->SetSizeDelta({static_cast<float>(static_cast<int>(width)),
                             static_cast<float>(static_cast<int>(height))});
        for (UIText* label : b->GetComponentsInChildren<UIText>(true)) {
            // A word longer than its button in some language gets a smaller size.
            _labels.Set(label, std::max(1, static_cast<int>(height * 0.4f)));
        }
        Show(b, true);
    }
}

}  // namespace tw
