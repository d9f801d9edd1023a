/*
 * Measures a text by building its layout with wrapping off, then lowers the font size until that
 * width fits the box. OneLineTexts keeps the wanted size and the last fitted words of each text,
 * so Update builds layouts again only for texts whose words differ.
 */
#include "ui/TextFit.h"

#include <algorithm>

#include "platform/gui/UIText.h"
#include "platform/scene/RectTransform.h"
#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"

namespace tw {

float UnwrappedTextWidth(UIText& text) {
    Font* font = text.ActiveFont();
    GlyphAtlas* atlas = font && text.fontSize > 0 ? font->GetAtlas(text.fontSize) : nullptr;
    if (!atlas) return 0;
    TextLayoutSettings settings;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout layout;
    layout.Build(DecodeUtf8(text.text), *atlas, settings);
    return static_cast<float>(layout.width);
}

void ShrinkTextToBox(UIText& text) {
    const RectTransform* box = text.GetRectTransform();
    // A little spare: drawn at the screen's pixel size the glyphs round differently.
    const float width = box ? box->GetRect().width * 0.94f : 0;
    if (width <= 0 || text.text.empty()) return;
    // Glyph widths do not scale exactly with the size (hinting), so measure again.
    for (int tries = 0; tries < 4; ++tries) {
        const float wide = UnwrappedTextWidth(text);
        if (wide <= width || text.fontSize <= 1) return;
        // The size drops by at least 1 each try and stays at 1 or more: size 40, 300 wide in a
        // usable width of 188, gives 40 x 188 / 300 = 25.
        text.fontSize = std::max(
            1, std::min(text.fontSize - 1,
                        static_cast<int>(static_cast<float>(text.fontSize) * width / wide)));
    }
}

void OneLineTexts::Set(UIText* text, int fontSize) {
    if (!text) return;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [text](const Entry& e) { return e.text.Get() == text; });
    // A text set twice keeps one entry and takes the new size.
    if (it == entries_.end()) it = entries_.insert(entries_.end(), Entry{Ref<UIText>(text), 0, {}});
    it->fontSize = fontSize;
    Fit(*it);
}

void OneLineTexts::Update() {
    for (Entry& e : entries_)
        if (e.text && e.text->text != e.words) Fit(e);
}

void OneLineTexts::Fit(Entry& entry) {
    UIText* text = entry.text.Get();
    // Back to the wanted size first, since shrinking never raises it: shorter words could not grow
    // again otherwise.
    text->fontSize = std::max(1, entry.fontSize);
    ShrinkTextToBox(*text);
    entry.words = text->text;
}

}  // namespace tw
