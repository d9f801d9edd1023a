#pragma once
// Parsing JSON text from outside (files, bundles) without letting the library's own
// exceptions out. Every reader of outside JSON goes through ParseJson, so a damaged file
// (bad syntax, a number beyond double range such as 1e309) gives one clear error instead
// of an exception the reader does not expect.

#include <string>
#include <string_view>

#include "platform/core/FieldTraits.h"

namespace tw {

// Parses `text` into `out`. False, with `out` left null and `error` saying where and
// what ("line 3, column 17, at objects[0].transform.localPosition[0]: number 1e309 is
// out of range"), when the text is not a JSON document this engine can hold. The place
// is found with a second pass over the text, run only on failure.
bool ParseJson(std::string_view text, Json& out, std::string& error);

}  // namespace tw
