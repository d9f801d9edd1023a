#pragma once
// A one-line (or several-line) text box. A press on it gives it the focus: the keyboard
// opens (ScreenKeyboard), a blinking caret shows where typing goes (placed at the
// character pressed), and each frame's typed text is inserted there; Backspace and
// Delete remove a character before or after the caret, the arrow keys move it, Return
// ends the editing (several-line fields take it as a line break). Losing the selection
// (a press elsewhere), being disabled or DeactivateInputField ends the editing too.
//
// `textComponent` shows the text; `placeholder` (usually a grey UIText) is shown while
// the text is empty. Editing never goes beyond characterLimit code points (0: no limit).
// ValueChanged is raised after each edit, EndEdit when the editing ends.

#include <string>
#include <vector>

#include "platform/core/Multicast.h"
#include "platform/gui/UISelectable.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Operations.h"

namespace tw {

enum class LineType { SingleLine = 0, MultiLineNewline = 1 };
TW_DECLARE_ENUM(LineType)

class InputField final : public UISelectable {
    TW_OBJECT(InputField, UISelectable)
public:
    InputField() = default;

    // Designer-set.
    Ref<UIText> textComponent;
    Ref<UIGraphic> placeholder;
    std::string text;  // UTF-8
    int characterLimit = 0;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps it on
    float caretWidth = 2;          // screen pixels
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    // Asks the on-screen keyboard not to show its own input line (see ScreenKeyboard).
    bool shouldHideMobileInput = false;
    std::vector<OperationCall> onValueChanged;  // called with the new text
    std::vector<OperationCall> onEndEdit;       // called with the text
    Event<const std::string&> ValueChanged;
    Event<const std::string&> EndEdit;

    const std::string& GetText() const { return text; }
    // Cut to characterLimit; notifies when it changes.
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // In code points, 0..length.
    int GetCaretPosition() const { return caret_; }
    void SetCaretPosition(int position);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDeselect() override;

protected:
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Set(std::string value, bool notify);
    void Edit(const std::u32string& typed);
    void Changed();
    void ShowText();

    bool focused_ = false;
    int caret_ = 0;
    float blinkStart_ = 0;
};

}  // namespace tw
