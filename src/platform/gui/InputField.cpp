/*
 * Edits a UTF-8 string: each edit decodes it to code points, indexes them with the caret and
 * encodes the result back. Update feeds the frame's typed characters to Edit and handles Delete
 * and the arrow keys; LateUpdate then puts the text and the caret on the text component. Edits and
 * setters call ShowText before Changed, so handlers find the display up to date. Focus starts in
 * ActivateInputField and ends in DeactivateInputField, which open and close the keyboard.
 */
#include "platform/gui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/display/ScreenKeyboard.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Time.h"
#include "platform/text/TextLayout.h"

namespace tw {

TW_REGISTER_ENUM(LineType, {"SingleLine", 0}, {"MultiLineNewline", 1})

TW_REGISTER_TYPE(InputField) {
    type.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("lineType", &InputField::lineType)
        .Field("readOnly", &InputField::readOnly)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretColor", &InputField::caretColor)
        .Field("shouldHideMobileInput", &InputField::shouldHideMobileInput)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
}
TW_REGISTER_OPERATION(InputField, ActivateInputField)
TW_REGISTER_OPERATION(InputField, DeactivateInputField)

void InputField::Set(std::string value, bool notify) {
    // The limit counts code points, so the cut is made on decoded text; cutting bytes could split
    // a character. With a limit of 3, "añbc" (5 bytes) becomes "añb" (4 bytes).
    std::u32string chars = DecodeUtf8(value);
    if (characterLimit > 0 && chars.size() > static_cast<size_t>(characterLimit))
        chars.resize(static_cast<size_t>(characterLimit));
    std::string cut = EncodeUtf8(chars);
    caret_ = std::clamp(caret_, 0, static_cast<int>(chars.size()));
    // Compared after the cut: a longer value that shrinks to the present text raises nothing.
    if (cut == text) return;
    text = std::move(cut);
    ShowText();
    if (notify) Changed();
}

void InputField::Changed() {
    blinkStart_ = Time::UnscaledTime();
    NotifyScope scope;
    ValueChanged.Raise(text);
    InvokeCalls(onValueChanged, text);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(DecodeUtf8(text).size()));
    blinkStart_ = Time::UnscaledTime();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    caret_ = static_cast<int>(DecodeUtf8(text).size());
    blinkStart_ = Time::UnscaledTime();
    ScreenKeyboard::Open(shouldHideMobileInput);
}

// Clearing focused_ before the handlers run makes a nested or later call, from OnDeselect or
// OnDisable for instance, return at once, so EndEdit is raised once per focus.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (UIText* t = textComponent.Get()) t->HideCaret();
    ScreenKeyboard::Close();
    NotifyScope scope;
    EndEdit.Raise(text);
    InvokeCalls(onEndEdit, text);
}

void InputField::OnPointerDown(const PointerEventData& e) {
    UISelectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    ActivateInputField();
    // Activation puts the caret at the end; the press then moves it. It may also have refused,
    // hence the second look at focused_.
    if (UIText* t = textComponent.Get(); t && focused_)
        SetCaretPosition(t->CharacterIndexAt(e.position));
}

void InputField::OnDeselect() {
    UISelectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    UISelectable::OnDisable();
}

// Works on one decoded copy and writes it back once, so several characters in a frame raise one
// ValueChanged. With "ab", caret 1 and typed x, backspace, y: "axb", "ab", "ayb", caret 2.
void InputField::Edit(const std::u32string& typed) {
    std::u32string chars = DecodeUtf8(text);
    bool changed = false;
    bool submit = false;
    for (char32_t c : typed) {
        auto at = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(chars.size())));
        if (c == U'\b') {
            if (at > 0) {
                chars.erase(at - 1, 1);
                --caret_;
                changed = true;
            }
        } else if (c == U'\n' || c == U'\r') {
            if (lineType == LineType::SingleLine) {
                // Characters after Return are dropped. The editing ends only after the write-back
                // below, so EndEdit gets what was typed before it.
                submit = true;
                break;
            }
            if (characterLimit <= 0 || chars.size() < static_cast<size_t>(characterLimit)) {
                chars.insert(at, 1, U'\n');
                ++caret_;
                changed = true;
            }
        } else if (c >= 0x20 && c != 0x7F) {
            // At the limit the character is dropped but the loop goes on, so a later backspace
            // still works.
            if (characterLimit <= 0 || chars.size() < static_cast<size_t>(characterLimit)) {
                chars.insert(at, 1, c);
                ++caret_;
                changed = true;
            }
        }
    }
    if (changed) {
        text = EncodeUtf8(chars);
        ShowText();
        Changed();
    }
    if (submit) DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (readOnly) return;
    const std::string& typed = Input::InputString();
    if (!typed.empty()) Edit(DecodeUtf8(typed));
    // Return, or a change handler, may have ended the editing inside Edit.
    if (!focused_) return;
    const int length = static_cast<int>(DecodeUtf8(text).size());
    if (Input::GetKeyDown(KeyCode::Delete) && caret_ < length) {
        std::u32string chars = DecodeUtf8(text);
        chars.erase(static_cast<size_t>(caret_), 1);
        text = EncodeUtf8(chars);
        ShowText();
        Changed();
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(caret_ + 1);
}

void InputField::ShowText() {
    if (UIText* t = textComponent.Get()) t->text = text;
    if (UIGraphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::LateUpdate() {
    UISelectable::LateUpdate();
    ShowText();
    UIText* t = textComponent.Get();
    if (!t) return;
    if (!focused_) {
        t->HideCaret();
        return;
    }
    const float since = Time::UnscaledTime() - blinkStart_;
    // The product counts half-periods, and the caret shows in the even ones. At 0.85 blinks per
    // second a half lasts 0.588 s: 0.7 s gives 1.19, off; 1.3 s gives 2.21, on again.
    const bool on = caretBlinkRate <= 0 || std::fmod(since * caretBlinkRate * 2, 2.0f) < 1.0f;
    if (caretBlinkRate > 0) {
        // The next blink.
        const float half = 0.5f / caretBlinkRate;
        RequestFrameIn(half - std::fmod(since, half));
    }
    if (on) {
        t->ShowCaret(caret_, caretColor, caretWidth);
    } else {
        t->HideCaret();
    }
}

}  // namespace tw
