#pragma once
// Parsing JSON text from outside (files, bundles) without letting the library's own
// exceptions out. Every reader of outside JSON goes through ParseJson, so a damaged file
// (bad syntax, a number beyond double range such as 1e309) gives one clear error instead
// of an exception the reader does not expect. It also holds the one pair of limits on
// outside JSON: a document larger than kJsonMaxBytes or nested deeper than kJsonMaxDepth
// is refused before the library builds anything (a 240 KB file of nested brackets would
// otherwise cost a tree the size of the stack, and every later copy of it recursion).

#include <string>
#include <string_view>

#include "platform/core/FieldTraits.h"

namespace tw {

// The largest document read (the biggest shipped one is a few hundred KB).
inline constexpr size_t kJsonMaxBytes = size_t{16} << 20;
// The deepest nesting of arrays and objects read (shipped documents stay under 20).
inline constexpr size_t kJsonMaxDepth = 256;

// Parses `text` into `out`. False, with `out` left null and `error` saying where and
// what ("line 3, column 17, at objects[0].transform.localPosition[0]: number 1e309 is
// out of range"), when the text is not a JSON document this engine can hold. The place
// is found with a second pass over the text, run only on failure. Too large or too deep
// a text fails the same way ("line 1, column 257: nested deeper than 256 levels"), after
// one cheap scan and before any parsing. Costs one pass over the text plus the parse.
bool ParseJson(std::string_view text, Json& out, std::string& error);
// The same, keeping the objects' keys in document order.
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error);

}  // namespace tw
