/*
 * Lays out JSON text in one pass that carries two pieces of state, whether the scan is inside a
 * string and how deep the nesting is. Quotes flip the first and brackets outside strings move the
 * second; the input is not validated.
 */
#include "util/JsonBeautifier.h"

namespace tw {

const std::string JsonBeautifier::INDENT_STRING = "    ";

namespace {
void Indent(std::string& out, int level) {
    for (int i = 0; i < level; ++i) out += JsonBeautifier::INDENT_STRING;
}
}  // namespace

std::string JsonBeautifier::FormatJson(std::string_view json) {
    std::string out;
    out.reserve(json.size() * 2);
    bool inString = false;
    int level = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (c == '"') {
            size_t backslashes = 0;
            // A quote after an odd run of backslashes is escaped and stays in the string; after an
            // even run, such as two, the backslashes escape each other and the quote ends it.
            for (size_t j = i; j > 0 && json[j - 1] == '\\'; --j) ++backslashes;
            out += c;
            if (backslashes % 2 == 0) inString = !inString;
            continue;
        }
        if (inString) {
            out += c;
            continue;
        }
        switch (c) {
            case '{':
            case '[':
                out += c;
                out += '\n';
                Indent(out, ++level);
                break;
            case '}':
            case ']':
                out += '\n';
                // A surplus closing bracket takes the level below zero, where Indent adds nothing.
                Indent(out, --level);
                out += c;
                break;
            case ',':
                out += c;
                out += '\n';
                Indent(out, level);
                break;
            case ':':
                out += c;
                out += ' ';
                break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace tw
