#pragma once
// Text drawn in its rect transform's rectangle on a canvas, with a TrueType font
// (SDL2_ttf underneath, see Font and GlyphAtlas).
//
// `fontSize` is in canvas units: the glyphs are rasterised at fontSize x the graphic's
// pixel scale (the canvas scale factor times its own scale), rounded to whole pixels,
// so text stays sharp on every screen. Lines wrap at spaces inside the rectangle's
// width (horizontalOverflow) and align by `alignment`; `lineSpacing` scales the font's
// line height. Without a font the game's default font draws (Font::Default).
//
// The layout is kept between frames and made again only when the text, the font, the
// size, the rectangle or a setting changes; a frame then only places the glyph quads.

#include <string>

#include "platform/core/Ref.h"
#include "platform/gui/UIGraphic.h"
#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"

namespace tw {

class UIText final : public UIGraphic {
    TW_OBJECT(UIText, UIGraphic)
public:
    UIText() = default;

    // Designer-set.
    std::string text;  // UTF-8; "\n" breaks a line
    Ref<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;

    // `font`, else the default font.
    Font* ActiveFont() const;

    // Canvas units: the width of the longest line without wrapping, and the height of
    // the text wrapped in the rectangle's width.
    float GetPreferredWidth();
    float GetPreferredHeight();
    // The rectangle becomes the preferred size (anchors kept).
    void SetNativeSize() override;

    // A caret before character `index` (code points; text.size() or more: after the
    // last), drawn after the text; `width` in screen pixels. For input fields.
    void ShowCaret(int index, Color caretColor, float width = 2);
    void HideCaret() { caretIndex_ = -1; }
    // The character index whose caret stop is nearest to a screen point.
    int CharacterIndexAt(Vector2 screenPoint);
    // The caret stop before `index` in canvas units of the text's rectangle (its
    // baseline), for placing things beside the text.
    Vector2 CaretLocalPosition(int index);

    void Draw(DrawList& list) override;

    // The layout as last made (font pixels, see TextLayout); for tests and tools.
    const TextLayout& Layout() const { return layout_; }
    // Makes the layout for the current settings; false when there is nothing to lay
    // out with (no font, no rectangle).
    bool UpdateLayout();

private:
    struct Key {
        std::string text;
        Ref<Font> font;  // by identity: a new font is never the old one
        uint64_t fontRevision = 0;
        int pixelSize = 0;
        TextLayoutSettings settings;
        bool operator==(const Key&) const = default;
    };
    bool MakeLayout(float pixelScale, TextLayoutSettings settings, TextLayout& out, Key* key);

    TextLayout layout_;
    Key key_;
    GlyphAtlas* atlas_ = nullptr;
    uint64_t atlasSerial_ = 0;  // the font may drop an atlas and make another in its place
    float scale_ = 1;           // font pixels per canvas unit of the layout
    int caretIndex_ = -1;
    Color caretColor_;
    float caretWidth_ = 2;
};

}  // namespace tw
