/*
 * Fills, sizes and lays out the text popup. OnCreate checks the essential parts, binds the buttons
 * and records the frame's start size, from which SettingStretch computes each fit. Start sizes the
 * fonts again, fits the frame and spreads the buttons; Update repeats these three steps when the
 * screen differs from the one last fitted. ArrangeButtons sizes the fonts last, because labels are
 * shrunk to the width of their buttons.
 */
#include "ui/TextPopUp.h"

#include <string>

#include "animation/DispatcherTimer.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "ui/CustomUIGrid.h"
#include "ui/Stretch.h"
#include "ui/TextFit.h"

namespace tw {

// Lists this class's own fields; the buttons, the sliding panel and the close cross are declared
// in TextPopUpBase.
TW_REGISTER_TYPE(TextPopUp) {
    type.Field("Container", &TextPopUp::Container)
        .Field("HeaderPanel", &TextPopUp::HeaderPanel)
        .Field("CancelButtonLable", &TextPopUp::CancelButtonLable)
        .Field("LaterButtonLabel", &TextPopUp::LaterButtonLabel)
        .Field("OkButtonLable", &TextPopUp::OkButtonLable)
        .Field("Title", &TextPopUp::Title)
        .Field("Message", &TextPopUp::Message)
        .Field("TitleTransform", &TextPopUp::TitleTransform)
        .Field("HeaderTransform", &TextPopUp::HeaderTransform)
        .Field("MessageTransform", &TextPopUp::MessageTransform)
        .Field("PopUp", &TextPopUp::PopUp)
        .Field("Group", &TextPopUp::Group)
        .Field("PopUpWidget", &TextPopUp::PopUpWidget)
        .Field("GrayBackground", &TextPopUp::GrayBackground)
        .Field("PopupRelativeSize", &TextPopUp::PopupRelativeSize)
        .Field("_titleFontSize", &TextPopUp::_titleFontSize)
        .Field("_messageFontSize", &TextPopUp::_messageFontSize)
        .Field("_cancelFontSize", &TextPopUp::_cancelFontSize)
        .Field("_laterFontSize", &TextPopUp::_laterFontSize)
        .Field("_okFontSize", &TextPopUp::_okFontSize)
        .Field("_sizeType", &TextPopUp::_sizeType)
        .Field("_messageAlignment", &TextPopUp::_messageAlignment)
        .Field("_titleAlignment", &TextPopUp::_titleAlignment)
        .Field("_messageColorBlack", &TextPopUp::_messageColorBlack);
}

namespace {

void SetText(const Ref<UIText>& target, const std::string& text) {
    if (UIText* t = target.Get()) t->text = text;
}

void SetFont(const Ref<UIText>& target, float unit, float factor) {
    if (UIText* t = target.Get()) t->fontSize = static_cast<int>(unit * factor);
}

}  // namespace

void TextPopUp::OnCreate() {
    // Each check returns before PopUp is dereferenced below and before the base's OnCreate runs.
    if (!PopUpLayout.Get()) return Refuse("panel (PopUpLayout)");
    if (!PopUp.Get()) return Refuse("frame (PopUp)");
    if (!OkButton.Get()) return Refuse("OK button (OkButton)");
    BindTextPopUp();
    // Read before SettingStretch changes the frame, as each later fit multiplies this size.
    popupStartSize = PopUp->GetSizeDelta();
    CalculateAndSetFontSizes();
    SetMessageColorBlack(_messageColorBlack);
    SetCrossCancelVisible(false);
    if (!AnimateOpenClose) {
        // Hides the first layout frames of a popup that does not slide in.
        CanvasGroup* own = GetComponent<CanvasGroup>();
        if (HeaderPanel.Get()) HeaderPanel->alpha = 0;
        if (own) own->alpha = 0;
        auto* timer = GetEntity()->AddComponent<DispatcherTimer>();
        timer->Interval = TimeSpan::FromMilliseconds(50);
        // Held as Refs and looked up again in the tick, since either group may be gone when the 50
        // ms have passed.
        Ref<CanvasGroup> header = HeaderPanel;
        Ref<CanvasGroup> group = own;
        timer->Tick.Add(this, [header, group](DispatcherTimer* t) {
            if (CanvasGroup* h = header.Get()) h->alpha = 1;
            if (CanvasGroup* g = group.Get()) g->alpha = 1;
            // One shot: the timer stops and removes its own component, so it does not go on
            // overwriting the two alphas.
            t->Stop();
            Destroy(t);
        });
        timer->Begin();
    }
    PopUpBase::OnCreate();
}

void TextPopUp::Start() {
    PopUpBase::Start();
    // Placed under its page now: sized for the canvas units it is drawn in.
    CalculateAndSetFontSizes();
    SettingStretch();
    ArrangeButtons();
}

void TextPopUp::Update() {
    // Comes before the screen check, because words can change on a frame where the screen size
    // does not.
    _oneLine.Update();
    if (Stretch::ScreenSize() == _fittedScreen) return;
    CalculateAndSetFontSizes();
    SettingStretch();
    ArrangeButtons();
}

void TextPopUp::OnDisable() {
    // Replaces the base's when-disabled handling on purpose: a text popup goes away.
    // A refused popup is destroyed by the refusal.
    if (!IsRefused() && !IsDestroyRequested()) Destroy(GetEntity());
}

void TextPopUp::OnTick(float value) {
    // Only the alpha follows the progress, the designer's tint stays: at 0.5 the layer has half of
    // MaxAlphaForGrayBackground.
    if (UIImage* gray = GrayBackground.Get()) gray->color.a = MaxAlphaForGrayBackground * value;
}

void TextPopUp::DisableTouches() {
    // One way: nothing in this class turns the raycasts on again.
    if (CanvasGroup* c = Container.Get()) c->blocksRaycasts = false;
}

void TextPopUp::SetDepth(int value) {
    // Clamped before the cast, since a negative int would become a huge size_t: depth -3 gives
    // index 0 for both the popup and the header, depth 4 gives 4 and 5.
    GetTransform()->SetSiblingIndex(static_cast<size_t>(std::max(0, value)));
    if (CanvasGroup* h = HeaderPanel.Get())
        h->GetTransform()->SetSiblingIndex(static_cast<size_t>(std::max(0, value + 1)));
}

void TextPopUp::SetButtonsCount(int count, bool okButtonLeft) {
    (void)okButtonLeft;
    if (count == 3) {
        Show(LaterButton.Get(), true);
    } else if (count == 2) {
        Show(LaterButton.Get(), false);
    } else if (count == 1) {
        Show(LaterButton.Get(), false);
        Show(CancelButton.Get(), false);
        if (RectTransform* g = Group.Get(); g && PopUp.Get()) {
            const float w = PopUp->GetRect().width;
            // The single button gets a narrow row in the middle: with a frame 500 wide the offsets
            // are 200 and -200, which leaves 100 for a group stretched across the frame.
            g->SetOffsetMin({w / 2.5f, g->GetOffsetMin().y});
            g->SetOffsetMax({-(w / 2.5f), g->GetOffsetMax().y});
        }
    } else {
        // Any other count leaves the row untouched.
        return;
    }
    // Last, because the cell width comes from the group's width and child list, which the branches
    // above may have changed.
    ArrangeButtons();
}

// Changes the words only; the next Update sees that they differ from the fitted ones and fits the
// title again from its full size.
void TextPopUp::SetTitle(const std::string& text) {
    SetText(Title, text);
}
void TextPopUp::SetMessage(const std::string& text) {
    SetText(Message, text);
}
void TextPopUp::SetOkButtonLable(const std::string& text) {
    SetText(OkButtonLable, text);
}
void TextPopUp::SetCancelButtonLable(const std::string& text) {
    SetText(CancelButtonLable, text);
}

// Recomputes the sizes of all the texts, not just the message, so a title size stored earlier by
// SetTitleFontSize shows now too.
void TextPopUp::SetMessageFontSize(float value) {
    _messageFontSize = value;
    CalculateAndSetFontSizes();
}
void TextPopUp::SetCancelFontSize(float value) {
    _cancelFontSize = value;
    CalculateAndSetFontSizes();
}
void TextPopUp::SetLaterFontSize(float value) {
    _laterFontSize = value;
    CalculateAndSetFontSizes();
}
void TextPopUp::SetOkFontSize(float value) {
    _okFontSize = value;
    CalculateAndSetFontSizes();
}

float TextPopUp::FontUnit() {
    const Vector2 s = Stretch::ScreenSize();
    // A square screen takes the 0.04 of a tall one. At 1920 x 1080 the unit is 0.055 x 1080 / 20 =
    // 2.97, so a title of factor 20 gets size 59.
    const float k = s.x > s.y ? 0.055f : 0.04f;
    return k * s.y / 20.0f;
}

float TextPopUp::PixelsPerUnit() const {
    // A popup inside a page's canvas is drawn at that canvas's scale, a root one at its
    // own: either way its world scale.
    const float s = GetTransform()->GetLossyScale().y;
    // Callers divide by this, so a popup still scaled to zero counts as 1 instead of giving
    // infinite sizes.
    return s > 0 ? s : 1.0f;
}

void TextPopUp::CalculateAndSetFontSizes() {
    // Dividing by the scale keeps the size on screen: a unit of 3.84 pixels at scale 2 becomes
    // 1.92, and the message gets 1.92 x 19, cut to 36 units or 72 pixels.
    const float unit = FontUnit() / PixelsPerUnit();
    SetFont(Title, unit, _titleFontSize);
    // The message is not given to _oneLine, so it keeps its full size however long it is.
    SetFont(Message, unit, _messageFontSize);
    // The title and the labels stay on one line in every language.
    _oneLine.Set(Title.Get(), static_cast<int>(unit * _titleFontSize));
    _oneLine.Set(CancelButtonLable.Get(), static_cast<int>(unit * _cancelFontSize));
    _oneLine.Set(LaterButtonLabel.Get(), static_cast<int>(unit * _laterFontSize));
    _oneLine.Set(OkButtonLable.Get(), static_cast<int>(unit * _okFontSize));
}

void TextPopUp::SettingStretch() {
    RectTransform* popUp = PopUp.Get();
    if (!popUp) return;
    // Recording the screen here is what keeps Update from fitting again on every frame.
    _fittedScreen = Stretch::ScreenSize();
    const Vector2 available = _fittedScreen * (1.0f / PixelsPerUnit());
    // Fitted from the start size, not the current one: fitting the current size again
    // would make every second fit larger (the relative size shrinks it each time).
    const float k = Stretch::FindScaleCoefficientUniform(available, popupStartSize);
    // With a start size of 800 x 600, a relative size of 0.75 x 0.65 and k = 1.5 the frame becomes
    // 900 x 585.
    popUp->SetSizeDelta(
        {popupStartSize.x * PopupRelativeSize.x * k, popupStartSize.y * PopupRelativeSize.y * k});
}

// Overwrites PopupRelativeSize and the message alignment. OnCreate and Start do not read
// _sizeType; they fit with PopupRelativeSize as it stands.
void TextPopUp::SetSizeType(TextPopupType value) {
    _sizeType = value;
    switch (value) {
        case TextPopupType::CenteredPopup:
            PopupRelativeSize = {0.75f, 0.65f};
            SetMessageAlignment(TextAlignment::Center);
            break;
        case TextPopupType::FullScreenPopup:
            PopupRelativeSize = {0.94f, 0.94f};
            SetMessageAlignment(TextAlignment::Left);
            break;
        default:
            Log::Error("TextPopUp: SizeType " + std::to_string(static_cast<int>(value)) +
                           " is out of range; use CenteredPopup or FullScreenPopup",
                       this);
            return;
    }
    SettingStretch();
}

// Sets the pivot and the local x for an alignment within `width`: at 600 wide, Left gives x = 60,
// Center 0 and Right -60. A missing target counts as success, since these texts are optional. A
// value outside the enumeration is logged and leaves the target as it was.
bool TextPopUp::Align(RectTransform* target, TextAlignment alignment, float width,
                      const char* what) {
    if (!target) return true;
    // Read before the pivot changes and written back after it, so y and z end at their old values.
    Vector3 p = target->GetLocalPosition();
    switch (alignment) {
        case TextAlignment::Left:
            target->SetPivot({-1, 0});
            p.x = 0.1f * width;
            break;
        case TextAlignment::Center:
            target->SetPivot({0.5f, 0.5f});
            p.x = 0;
            break;
        case TextAlignment::Right:
            target->SetPivot({1, 0});
            p.x = -0.1f * width;
            break;
        default:
            Log::Error(std::string("TextPopUp: ") + what + " " +
                       std::to_string(static_cast<int>(alignment)) +
                       " is out of range; use Left, Center or Right");
            return false;
    }
    target->SetLocalPosition(p);
    return true;
}

void TextPopUp::SetMessageAlignment(TextAlignment value) {
    // Stored first, so the getter returns the value even when there is no transform to move or the
    // value is out of range. Without a frame the width is 0 and each alignment puts x at 0.
    _messageAlignment = value;
    Align(MessageTransform.Get(), value, PopUp.Get() ? PopUp->GetRect().width : 0,
          "MessageAlignment");
}

void TextPopUp::SetTitleAlignment(TextAlignment value) {
    _titleAlignment = value;
    RectTransform* title = TitleTransform.Get();
    if (!title) return;
    // Align replaces this pivot for Left, Center and Right; it remains only when the value is out
    // of range.
    title->SetPivot({-1, 0});
    Align(title, value, HeaderTransform.Get() ? HeaderTransform->GetRect().width : 0,
          "TitleAlignment");
}

void TextPopUp::SetMessageColorBlack(bool value) {
    _messageColorBlack = value;
    if (UIText* m = Message.Get()) {
        // The alpha is carried over, so switching between black and white does not undo a fade.
        const float a = m->color.a;
        m->color = value ? Color(0, 0, 0, a) : Color(1, 1, 1, a);
    }
}

void TextPopUp::SetCrossCancelVisible(bool visible) {
    Show(CrossCancel.Get(), visible);
}

void TextPopUp::ArrangeButtons() {
    RectTransform* g = Group.Get();
    CustomUIGrid* grid = g ? g->GetEntity()->GetComponent<CustomUIGrid>() : nullptr;
    if (!grid) return;
    const std::vector<Transform*> buttons = grid->GetChildList();
    // An empty row would divide by zero below.
    if (buttons.empty()) return;
    const Rect area = g->GetRect();
    // Equal cells, with a tenth of each left as a gap: a group 600 wide with three buttons has
    // cells of 200 and buttons of 180, as tall as the group.
    grid->cellWidth = area.width / static_cast<float>(buttons.size());
    for (Transform* t : buttons) {
        // The cast below is valid only for rect transforms; other children keep their size but
        // still take up a cell.
        if (t->IsRect())
            static_cast<RectTransform*>(t)->SetSizeDelta({grid->cellWidth * 0.9f, area.height});
    }
    // After the new cell width is set, so the grid places the buttons by it.
    grid->Reposition();
    CalculateAndSetFontSizes();  // the labels fitted to their new widths
}

}  // namespace tw
