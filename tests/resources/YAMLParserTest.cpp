// The meta-text reader: sprite lists, wrap modes and sizes, and bad numbers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "resources/YAMLParser.h"

namespace tw::test {
namespace {

using ::testing::HasSubstr;

// Two entries as the content tool writes them: the first with its own size.
const char* kTwoSprites = R"(fileFormatVersion: 2
TextureImporter:
  spritePixelsToUnits: 50
  textureSettings:
    wrapMode: 1
  spriteSheet:
    sprites:
    - name: left
      spritePixelsToUnits: 16
      rect:
        x: 0
        y: -4
        width: 8
        height: 9
    - name: right
      rect:
        x: 8
        y: 0
        width: 256
        height: 7
)";

TEST(YAMLParserTest, ReadsEntriesInOrderWithSizesOnlyInsideTheirEntry) {
    LogCapture log;
    auto sprites = YAMLParser::ParseSpritesRect(kTwoSprites);
    ASSERT_TRUE(sprites.has_value());
    ASSERT_EQ(sprites->size(), 2u);
    EXPECT_EQ((*sprites)[0].Name, "left");
    EXPECT_EQ((*sprites)[0].Rect, Rect(0, -4, 8, 9));  // a minus sign is kept
    EXPECT_EQ((*sprites)[0].Size, 16);
    EXPECT_EQ((*sprites)[1].Name, "right");
    EXPECT_EQ((*sprites)[1].Rect, Rect(8, 0, 256, 7));
    // The sheet's size stands before "sprites:", so the second entry keeps 0.
    EXPECT_EQ((*sprites)[1].Size, 0);
    EXPECT_TRUE(log.Contains("spritePixelsToUnits: 16", LogLevel::Info));
    EXPECT_EQ(YAMLParser::ParseSpriteSize(kTwoSprites), 50);
    EXPECT_EQ(YAMLParser::ParseWrapMode(kTwoSprites), TextureWrapMode::Clamp);
}

TEST(YAMLParserTest, ListShapes) {
    // "[]" on the sprites line: no list at all.
    EXPECT_FALSE(
        YAMLParser::ParseSpritesRect("a: 1\n    sprites: []\n    - name: x\n      height: 3\n"));
    // A plain list without a complete entry: an empty list, not none.
    auto none = YAMLParser::ParseSpritesRect("sprites:\n- name: half\n  x: 1\n  width: 2\n");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    // No "sprites:" line: an empty list too.
    ASSERT_TRUE(YAMLParser::ParseSpritesRect("  x: 5\n  height: 5\n").has_value());
    // Keys before the list are ignored; CR LF and lone CR end lines; spaces in names stay.
    auto named = YAMLParser::ParseSpritesRect(
        "  height: 9\r\nsprites:\r\n    - name: letter a 0 \r  height: 4\r\n");
    ASSERT_TRUE(named.has_value());
    ASSERT_EQ(named->size(), 1u);
    EXPECT_EQ((*named)[0].Name, "letter a 0 ");
    EXPECT_EQ((*named)[0].Rect.height, 4);
}

TEST(YAMLParserTest, WrapModeValues) {
    struct Case {
        const char* text;
        TextureWrapMode mode;
    } cases[] = {
        {"    wrapMode: 0\n", TextureWrapMode::Repeat},
        {"    wrapMode: -1\n", TextureWrapMode::Clamp},
        {"    wrapMode: 1\n", TextureWrapMode::Clamp},
        {"    wrapMode: 2\n", TextureWrapMode::Clamp},
        {"    wrapMode: mirror\n", TextureWrapMode::Repeat},  // no number counts as 0
        {"  wrapMode: 1\n", TextureWrapMode::Repeat},         // two spaces: not the key
        {"nothing here\n", TextureWrapMode::Repeat},
        {"    wrapMode: 0\n    wrapMode: 1\n", TextureWrapMode::Repeat},  // the first line counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(YAMLParser::ParseWrapMode(c.text), c.mode) << c.text;
}

TEST(YAMLParserTest, NonNumbersFailNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"sprites:\n- name: a\n  x: left\n",
         "line 3 \"  x: left\": \"left\" is not a whole number"},
        {"sprites:\n- name: a\n  width: 1.5\n", "\"1.5\" is not a whole number"},
        {"sprites:\n- name: a\n  height: 99999999999\n", "is not a whole number"},
        {"sprites:\n- name: a\n  y: \n", "\"\" is not a whole number"},
        {"sprites:\n- name: a\n  spritePixelsToUnits: abc\n", "\"abc\" is not a number"},
        // Only the first piece counts: every letter of "lots" is one of the key's.
        {"sprites:\n- name: a\n  spritePixelsToUnits: lots\n", "\"\" is not a number"},
    };
    for (const Case& c : cases) {
        try {
            (void)YAMLParser::ParseSpritesRect(c.text, "Images/a.png.meta");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const NumberFormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Images/a.png.meta, "));
            EXPECT_THAT(e.what(), HasSubstr(c.fragment));
        }
    }
    EXPECT_THROW(YAMLParser::ParseSpriteSize("no size\n", "x.meta"), NumberFormatError);
    EXPECT_THROW(YAMLParser::ParseSpriteSize("spritePixelsToUnits: inf\n"), NumberFormatError);
    EXPECT_EQ(YAMLParser::ParseSpriteSize("  spritePixelsToUnits: 12.5\n"), 12.5f);
}

}  // namespace
}  // namespace tw::test
