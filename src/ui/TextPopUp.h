#pragma once
// The text popup: a frame (PopUp) with a title on a ribbon (HeaderPanel), a message, a
// row of up to three buttons (Group) and a close cross, over a gray dimming layer.
//
// Sizes follow the screen, measured in screen pixels and turned into the units the popup
// is drawn in (its own canvas's, or those of the page's canvas it sits in):
// - fonts: unit = k x screen height / 20, k = 0.055 on a screen wider than high, else
//   0.04; each text's font size is unit x its factor, truncated (1080 x 1920: unit 3.84,
//   message 19 -> 72);
// - the frame: its start size fitted into the screen, times
//   PopupRelativeSize (0.75 x 0.65 centred, 0.94 x 0.94 full screen). Fitted on the first
//   frame, when SizeType is set and when the screen size changes.
// The buttons of Group are spread evenly over its width (a CustomUIGrid on Group).
// Disabling the popup destroys its scene object (it never runs the close callback from
// the when-disabled handler).
//
// Essential parts, without which the template is refused (PopUpBase): PopUpLayout (it
// slides), PopUp (it is sized) and OkButton (the answer). The rest is cosmetic and may
// be missing: without GrayBackground nothing dims and the fade is skipped.

#include "platform/math/Vector.h"
#include "ui/TextFit.h"
#include "ui/TextPopUpBase.h"
#include "ui/TextPopupType.h"

namespace tw {

class CanvasGroup;
class RectTransform;
class UIImage;
class UIText;

class TextPopUp final : public TextPopUpBase {
    TW_OBJECT(TextPopUp, TextPopUpBase)
public:
    TextPopUp() = default;

    // Designer-set.
    Ref<CanvasGroup> Container;
    Ref<CanvasGroup> HeaderPanel;
    Ref<UIText> CancelButtonLable;
    Ref<UIText> LaterButtonLabel;
    Ref<UIText> OkButtonLable;
    Ref<UIText> Title;
    Ref<UIText> Message;
    Ref<RectTransform> TitleTransform;
    Ref<RectTransform> HeaderTransform;
    Ref<RectTransform> MessageTransform;
    Ref<RectTransform> PopUp;
    Ref<RectTransform> Group;
    Ref<Entity> PopUpWidget;
    Ref<UIImage> GrayBackground;
    Vector2 PopupRelativeSize{0.75f, 0.65f};
    float _titleFontSize = 20;
    float _messageFontSize = 19;
    float _cancelFontSize = 18;
    float _laterFontSize = 20;
    float _okFontSize = 20;
    TextPopupType _sizeType = TextPopupType::CenteredPopup;
    TextAlignment _messageAlignment = TextAlignment::Center;
    TextAlignment _titleAlignment = TextAlignment::Center;
    bool _messageColorBlack = true;

    void SetDepth(int value) override;
    void SetButtonsCount(int count, bool okButtonLeft) override;
    void SetTitle(const std::string& text) override;
    void SetMessage(const std::string& text) override;
    void SetOkButtonLable(const std::string& text) override;
    void SetCancelButtonLable(const std::string& text) override;

    float TitleFontSize() const { return _titleFontSize; }
    // Stored only; shows at the next recomputation.
    void SetTitleFontSize(float value) { _titleFontSize = value; }
    float MessageFontSize() const { return _messageFontSize; }
    void SetMessageFontSize(float value);
    float CancelFontSize() const { return _cancelFontSize; }
    void SetCancelFontSize(float value);
    float LaterFontSize() const { return _laterFontSize; }
    void SetLaterFontSize(float value);
    float OkFontSize() const { return _okFontSize; }
    void SetOkFontSize(float value);

    TextPopupType SizeType() const { return _sizeType; }
    // Sets the relative size and the message alignment, then fits. A value outside the
    // enumeration is stored, logged as an error, and changes nothing else.
    void SetSizeType(TextPopupType value);
    TextAlignment MessageAlignment() const { return _messageAlignment; }
    void SetMessageAlignment(TextAlignment value);
    TextAlignment TitleAlignment() const { return _titleAlignment; }
    void SetTitleAlignment(TextAlignment value);
    bool MessageColorBlack() const { return _messageColorBlack; }
    void SetMessageColorBlack(bool value);
    void SetCrossCancelVisible(bool visible);

    // The unit of the font sizes for the current screen, in pixels.
    static float FontUnit();
    // Screen pixels per unit of the popup's layout.
    float PixelsPerUnit() const;
    void CalculateAndSetFontSizes();
    void SettingStretch();
    Vector2 PopupStartSize() const { return popupStartSize; }

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTick(float value) override;
    void DisableTouches() override;

private:
    void ArrangeButtons();
    static bool Align(RectTransform* target, TextAlignment alignment, float width,
                      const char* what);

    Vector2 popupStartSize;
    Vector2 _fittedScreen;
    OneLineTexts _oneLine;
};

}  // namespace tw
