/*
 * Runs ParseJson over generated documents that sit at a limit or one step past it, so both sides
 * of each bound are pinned. Nested builds the deep texts, and one table pairs each text with its
 * exact error or with nullptr for success. A refused document must leave the Json null.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonParse.h"

namespace tw {
namespace {

std::string Nested(size_t depth, char open, char close, const std::string& inner = "0") {
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += open == '{' ? std::string("{\"k\":") : "[";
    text += inner;
    text.append(depth, close);
    return text;
}

// Depth and size are refused on the raw text, before the library builds a tree; brackets
// inside strings are not nesting.
TEST(JsonParseTest, LimitsOnDepthAndSize) {
    const std::string deepString = "\"" + std::string(1000, '[') + "\\\"" + "\"";
    // The expected column is that of the 257th opening bracket. Each object level takes the five
    // characters {"k": so that brace stands at 256 * 5 + 1 = 1281; after "[\n" one level is
    // already open, hence column 256.
    const struct {
        std::string text;
        const char* error;  // nullptr: parses
    } cases[] = {
        {Nested(kJsonMaxDepth, '[', ']'), nullptr},
        {Nested(kJsonMaxDepth, '{', '}'), nullptr},
        {Nested(kJsonMaxDepth + 1, '[', ']'), "line 1, column 257: nested deeper than 256 levels"},
        {Nested(kJsonMaxDepth + 1, '{', '}'), "line 1, column 1281: nested deeper than 256 levels"},
        {Nested(120000, '[', ']'), "line 1, column 257: nested deeper than 256 levels"},
        {"[" + deepString + "]", nullptr},
        {"[\n" + Nested(300, '[', ']') + "]", "line 2, column 256: nested deeper than 256 levels"},
        {std::string(kJsonMaxBytes + 1, ' '),
         "the document is 16777217 bytes, more than the 16777216 a document may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        Json doc;
        std::string why;
        EXPECT_EQ(ParseJson(c.text, doc, why), c.error == nullptr);
        EXPECT_EQ(why, c.error ? c.error : "");
        if (c.error) {
            EXPECT_TRUE(doc.is_null());
        }
    }
}

}  // namespace
}  // namespace tw
