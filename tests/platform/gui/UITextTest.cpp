// UI text: fonts as assets, the glyph atlas and the fallback font, line breaking,
// alignment, sizes that follow the canvas scale, and what reaches the screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "support/UIFixture.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

class UITextTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        CopyFonts();
    }
    UIText* Text(const std::string& s, float x, float y, float w, float h, int size = 20) {
        UIText* t = Place("Text", x, y, w, h)->AddComponent<UIText>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
    // The text of each laid-out line.
    static std::vector<std::string> Lines(const UIText& t) {
        std::vector<std::string> out;
        const std::u32string chars = DecodeUtf8(t.text);
        for (const TextLayout::Line& l : t.Layout().lines)
            out.push_back(EncodeUtf8(
                chars.substr(static_cast<size_t>(l.first), static_cast<size_t>(l.end - l.first))));
        return out;
    }
    // The box around the drawn glyphs, font pixels from the rectangle's bottom-left.
    static Rect InkBox(const TextLayout& layout) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const TextLayout::Glyph& g : layout.glyphs) {
            x0 = std::min(x0, float(g.x));
            y0 = std::min(y0, float(g.y));
            x1 = std::max(x1, float(g.x + g.glyph->width));
            y1 = std::max(y1, float(g.y + g.glyph->height));
        }
        return Rect::MinMax(x0, y0, x1, y1);
    }
};

TEST_F(UITextTest, FontsLoadAsAssetsAndBadFilesAreRefused) {
    Font* andika = E().Assets().Load<Font>("Fonts/Andika-Regular");
    ASSERT_NE(andika, nullptr);
    EXPECT_EQ(Font::Default(), andika);
    EXPECT_EQ(Font::Fallback(), E().Assets().Load<Font>("Fonts/DejaVuSans"));

    WriteResource("Fonts/Broken.ttf", "this is not a font");
    LogCapture log;
    EXPECT_EQ(E().Assets().Load<Font>("Fonts/Broken"), nullptr);
    EXPECT_TRUE(log.ContainsFragment("Broken.ttf: not a readable font"));

    // Without the default font the fallback draws; without both, nothing (one warning).
    std::filesystem::remove(std::filesystem::path(dir_.Path()) /
                            "Resources/Fonts/Andika-Regular.ttf");
    Restart();
    EXPECT_EQ(Font::Default(), Font::Fallback());
    ASSERT_NE(Font::Default(), nullptr);

    std::filesystem::remove(std::filesystem::path(dir_.Path()) / "Resources/Fonts/DejaVuSans.ttf");
    Restart();
    log.Clear();
    Entity* canvas = Entity::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    UIText* t = Entity::Create("Text", canvas, true)->AddComponent<UIText>();
    t->text = "nothing to draw with";
    Steps(3);
    EXPECT_FALSE(t->UpdateLayout());
    Display().CaptureNextFrame();
    Step();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.ContainsFragment("No font to draw texts with"));
}

TEST_F(UITextTest, GlyphsAreRasterisedOnceAndMissingOnesComeFromTheFallback) {
    UIText* t = Text("Aa\u2603", 0, 0, 300, 100, 32);  // a snowman: not in Andika
    ASSERT_TRUE(t->UpdateLayout());
    GlyphAtlas* atlas = t->ActiveFont()->GetAtlas(32);
    ASSERT_NE(atlas, nullptr);
    const size_t glyphs = atlas->GlyphCount();
    EXPECT_EQ(glyphs, 3u);
    ASSERT_EQ(t->Layout().glyphs.size(), 3u);
    const AtlasGlyph& a = *t->Layout().glyphs[0].glyph;
    const AtlasGlyph& snowman = *t->Layout().glyphs[2].glyph;
    EXPECT_NE(a.face, snowman.face);  // drawn with DejaVu
    EXPECT_GT(snowman.width, 10);

    // Drawing again, or another text of the same font and size, adds nothing new.
    Render();
    Text("aA", 0, 100, 300, 100, 32);
    Render();
    EXPECT_EQ(atlas->GlyphCount(), glyphs);
    EXPECT_EQ(atlas->PageCount(), 1u);
    EXPECT_EQ(t->ActiveFont()->GetAtlas(32), atlas);
    EXPECT_NE(t->ActiveFont()->GetAtlas(33), atlas);
}

TEST_F(UITextTest, LinesBreakAtSpacesAndInsideWordsTooLongForTheBox) {
    UIText* t = Text("", 0, 0, 0, 300, 20);
    // The box fits "bird bird" but not "bird bird bird" (measured with this font).
    t->text = "bird";
    const float word = t->GetPreferredWidth();
    ASSERT_GT(word, 20);
    t->GetRectTransform()->SetSizeDelta({word * 2.6f, 300});

    t->text = "bird bird bird\nfish";
    ASSERT_TRUE(t->UpdateLayout());
    EXPECT_THAT(Lines(*t), ElementsAre("bird bird ", "bird", "fish"));
    // Trailing spaces do not count for the width.
    EXPECT_LE(t->Layout().lines[0].width, word * 2.6f);

    t->text = "birdbirdbirdbird";  // one word wider than the box: broken inside
    ASSERT_TRUE(t->UpdateLayout());
    ASSERT_GE(t->Layout().lines.size(), 2u);
    EXPECT_LE(t->Layout().lines[0].width, word * 2.6f);

    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->text = "bird bird bird\nfish";
    ASSERT_TRUE(t->UpdateLayout());
    EXPECT_THAT(Lines(*t), ElementsAre("bird bird bird", "fish"));

    // Truncate leaves out lines that do not fit the height.
    t->verticalOverflow = VerticalWrapMode::Truncate;
    t->GetRectTransform()->SetSizeDelta({400, static_cast<float>(t->Layout().lineHeight) * 1.5f});
    ASSERT_TRUE(t->UpdateLayout());
    EXPECT_TRUE(t->Layout().lines[0].shown);
    EXPECT_FALSE(t->Layout().lines[1].shown);
}

TEST_F(UITextTest, AlignmentPlacesTheTextInItsBox) {
    UIText* t = Text("Hello", 0, 0, 300, 200, 24);
    const struct {
        TextAnchor anchor;
        int column, row;  // 0 start, 1 middle, 2 end
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 1, 0},
        {TextAnchor::UpperRight, 2, 0},   {TextAnchor::MiddleLeft, 0, 1},
        {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},    {TextAnchor::LowerCenter, 1, 2},
        {TextAnchor::LowerRight, 2, 2},
    };
    for (const auto& c : cases) {
        t->alignment = c.anchor;
        ASSERT_TRUE(t->UpdateLayout());
        const TextLayout& l = t->Layout();
        const Rect ink = InkBox(l);
        const float lineLeft = float(l.lines[0].x), lineRight = lineLeft + float(l.lines[0].width);
        const float top = float(l.lines[0].baseline + l.ascent),
                    bottom = float(l.lines[0].baseline + l.descent);
        const float wantX = c.column == 0   ? 0
                            : c.column == 1 ? (300 - l.width) / 2.0f
                                            : 300.0f - l.width;
        const float wantTop = c.row == 0   ? 200
                              : c.row == 1 ? (200 + l.height) / 2.0f
                                           : float(l.height);
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_NEAR(lineLeft, wantX, 1);
        EXPECT_NEAR(top, wantTop, 1);
        EXPECT_NEAR(top - bottom, l.height, 1);
        EXPECT_GE(ink.XMin(), lineLeft - 2);
        EXPECT_LE(ink.XMax(), lineRight + 2);
        EXPECT_LE(ink.YMax(), top);
    }
}

TEST_F(UITextTest, GlyphsAreMadeAtTheSizeTheyShowAt) {
    UIText* t = Text("Scale", 0, 0, 200, 60, 20);
    ASSERT_TRUE(t->UpdateLayout());
    const int lineAt1 = t->Layout().lineHeight;
    canvas_->SetScaleFactor(2);
    ASSERT_TRUE(t->UpdateLayout());
    EXPECT_NE(t->ActiveFont()->GetAtlas(40), nullptr);
    EXPECT_NEAR(t->Layout().lineHeight, 2 * lineAt1, 2);
    // Preferred sizes are in canvas units, whatever the scale.
    canvas_->SetScaleFactor(1);
    const float width = t->GetPreferredWidth();
    canvas_->SetScaleFactor(2);
    EXPECT_NEAR(t->GetPreferredWidth(), width, 2);
}

// A window dragged through many sizes shows each text at many pixel sizes: atlases of
// sizes no longer shown go (with their page textures), and a text whose atlas went
// draws as before with a new one.
TEST_F(UITextTest, AtlasesOfSizesNoLongerShownAreDroppedAndTheTextStillDraws) {
    UIText* t = Text("HHHH", 100, 100, 200, 50, 40);
    t->color = Color::Red();
    auto redPixels = [&] {
        const tw::Image frame = Render();
        int red = 0;
        for (const Rgba8& p : frame.pixels)
            red += p.r > 128 && p.g < 20;
        return red;
    };
    const int first = redPixels();
    ASSERT_GT(first, 200);
    Font* font = t->ActiveFont();
    const size_t assets = E().Assets().AssetCount();
    for (int i = 1; i <= 20; ++i) {
        canvas_->SetScaleFactor(1.0f - 0.03f * static_cast<float>(i));  // 39 px down to 16
        EXPECT_GT(redPixels(), 0);
        Steps(static_cast<int>(Font::kIdleFrames));
        EXPECT_LE(font->AtlasCount(), Font::kKeptAtlases);
    }
    EXPECT_LE(E().Assets().AssetCount(), assets + Font::kKeptAtlases);
    canvas_->SetScaleFactor(1);
    EXPECT_EQ(redPixels(), first);
}

TEST_F(UITextTest, TextDrawsInItsColourInsideItsRectangle) {
    UIText* t = Text("HHHH", 100, 100, 200, 50, 40);
    t->color = Color::Red();
    t->alignment = TextAnchor::MiddleCenter;
    tw::Image frame = Render();
    int red = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba8 p = At(frame, x, y);
            if (p.r < 128) continue;
            EXPECT_LT(p.g, 20);
            const bool inside = x >= 100 && x < 300 && y >= 100 && y < 150;
            (inside ? red : outside)++;
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_EQ(outside, 0);
    // H's stems: the middle row crosses ink, the row just above the cap height does not.
    const TextLayout& l = t->Layout();
    const int baseline = 100 + l.lines[0].baseline;
    int ink = 0;
    for (int x = 100; x < 300; ++x)
        ink += At(frame, x, baseline + 5).r > 128;
    EXPECT_GE(ink, 8);  // four H's, two stems each

    // Fully transparent text draws nothing.
    t->color = Color(1, 0, 0, 0);
    frame = Render();
    EXPECT_EQ(At(frame, 200, baseline + 5).r, 0);
}

TEST_F(UITextTest, Utf8DecodesAndMalformedBytesBecomeReplacements) {
    EXPECT_EQ(DecodeUtf8("Zo\xC3\xAB \xE2\x98\x83"), U"Zoë ☃");
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              U"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");
    EXPECT_EQ(DecodeUtf8("\xC3(x"), U"\uFFFD(x");
    EXPECT_EQ(EncodeUtf8(U"Zoë ☃ \U0001F600"), "Zo\xC3\xAB \xE2\x98\x83 \xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace tw::test
