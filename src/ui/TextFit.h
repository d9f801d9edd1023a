#pragma once
// Keeps one-line texts (a button's label, a title) on one line in their boxes: when the
// words are wider than the box, the font size goes down until they fit, so no language
// breaks a button's word or wraps it below the button. Measured at one pixel per canvas
// unit, so it holds while a popup is still scaled to nothing by its opening. Measuring
// builds a text layout: fit when the words, their size or their box change.

#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace tw {

class UIText;

// The text's width on one line, in canvas units at its font size; 0 without a font.
float UnwrappedTextWidth(UIText& text);
// Lowers text.fontSize so the text fits its rectangle's width on one line (never raises
// it, never below 1).
void ShrinkTextToBox(UIText& text);

// Texts kept on one line at a size or smaller, fitted again when their words change: a
// lockalizer writes a button's words when the button is first shown, after the popup
// has sized it.
class OneLineTexts {
public:
    // `text` at `fontSize`, or smaller to fit; from now on watched.
    void Set(UIText* text, int fontSize);
    // Fits again the texts whose words changed; a few string compares when none did.
    void Update();

private:
    struct Entry {
        Ref<UIText> text;
        int fontSize = 0;
        std::string words;
    };
    void Fit(Entry& entry);
    std::vector<Entry> entries_;
};

}  // namespace tw
