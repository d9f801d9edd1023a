#include <gtest/gtest.h>

#include <string>

#include "platform/text/TextLayout.h"

namespace tw {
namespace {

// What reaches the screen and the Java side from bytes of outside text.
TEST(Utf8Test, MalformedSequencesBecomeOneReplacementEach) {
    const struct {
        std::string bytes;
        std::u32string decoded;
    } cases[] = {
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA6\x93", U"A\u00E9\u20AC\U0001F993"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"\xEF\xBF\xBD", U"\uFFFD"},
        // Overlong forms of "/", NUL and U+FFFF.
        {"\xC0\xAF", U"\uFFFD"},
        {"\xC1\xBF", U"\uFFFD"},
        {"\xE0\x80\xAF", U"\uFFFD"},
        {"\xF0\x80\x80\xAF", U"\uFFFD"},
        {"a\xC0\x80z", U"a\uFFFDz"},
        {"\xF0\x8F\xBF\xBF", U"\uFFFD"},
        // Encoded surrogates, alone and as a pair.
        {"\xED\xA0\x80", U"\uFFFD"},
        {"\xED\xBF\xBF", U"\uFFFD"},
        {"\xED\xA0\xBD\xED\xB2\xA9", U"\uFFFD\uFFFD"},
        {"\xED\x9F\xBF", U"\uD7FF"},
        // Past U+10FFFF.
        {"\xF4\x90\x80\x80", U"\uFFFD"},
        {"\xF7\xBF\xBF\xBF", U"\uFFFD"},
        {"\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Stray, cut short, interrupted: what follows still reads.
        {"\x80x", U"\uFFFDx"},
        {"\xE2\x82", U"\uFFFD"},
        {"\xE2"
         "A",
         U"\uFFFDA"},
        {"\xF0\x9F"
         "A",
         U"\uFFFDA"},
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
    }
}

}  // namespace
}  // namespace tw
