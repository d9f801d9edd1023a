#pragma once
// Indents JSON text for reading; a single pass over the characters that leaves strings
// and existing whitespace alone.

#include <string>
#include <string_view>

namespace tw {

class JsonBeautifier {
public:
    static const std::string INDENT_STRING;  // four spaces
    static std::string FormatJson(std::string_view json);
};

}  // namespace tw
