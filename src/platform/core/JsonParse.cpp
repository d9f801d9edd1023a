#include "platform/core/JsonParse.h"

#include <algorithm>
#include <vector>

namespace tw {

namespace {

// Walks the text again, event by event, to tell where the first pass failed: the
// library's out-of-range error carries no position, and neither error names the place
// in the document.
class Locator {
public:
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string& s) {
        // A scene object's name or a component's type, so the place reads
        // objects[0]('Board').components[1]('SpriteRenderer')...
        if (!frames_.empty() && !frames_.back().array &&
            (frames_.back().key == "name" || frames_.back().key == "type")) {
            frames_.back().name = s;
        }
        return Value();
    }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool key(std::string& k) {
        frames_.back().key = k;
        frames_.back().keyed = true;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const Json::exception&) {
        position_ = position;
        token_ = token;
        failed_ = true;
        return false;
    }

    bool Failed() const { return failed_; }
    size_t Position() const { return position_; }
    const std::string& Token() const { return token_; }

    std::string Path() const {
        std::string path;
        for (const Frame& f : frames_) {
            if (f.array) {
                path += "[" + std::to_string(f.index) + "]";
            } else if (f.keyed) {
                // The root's own name would read as a place of its own.
                if (!f.name.empty() && !path.empty()) path += "('" + f.name + "')";
                path += (path.empty() ? "" : ".") + f.key;
            }
        }
        return path;
    }

private:
    struct Frame {
        bool array = false;
        bool keyed = false;
        size_t index = 0;
        std::string key;
        std::string name;
    };

    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Open(bool array) {
        Frame frame;
        frame.array = array;
        frames_.push_back(std::move(frame));
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return Value();
    }

    std::vector<Frame> frames_;
    size_t position_ = 0;
    std::string token_;
    bool failed_ = false;
};

// The library's message without its "[json.exception.parse_error.101] parse error at
// line 1, column 2: " head, which the caller replaces with its own place.
std::string Reason(const Json::exception& e) {
    std::string what = e.what();
    if (size_t close = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && close != std::string::npos) {
        what.erase(0, close + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
        if (size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

// Line and column (from 1) of byte `at`.
std::string Place(std::string_view text, size_t at) {
    const std::string_view before = text.substr(0, std::min(at, text.size()));
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column =
        before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The size and depth limits, checked on the raw text so that the library never sees a
// document it would choke on. Brackets inside strings do not count.
bool WithinLimits(std::string_view text, std::string& error) {
    if (text.size() > kJsonMaxBytes) {
        error = "the document is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kJsonMaxBytes) + " a document may hold";
        return false;
    }
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth) {
                error = Place(text, i) + ": nested deeper than " + std::to_string(kJsonMaxDepth) +
                        " levels";
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

template <class Document>
bool Parse(std::string_view text, Document& out, std::string& error) {
    out = nullptr;
    if (!WithinLimits(text, error)) return false;
    try {
        out = Document::parse(text);
        return true;
    } catch (const Json::exception& e) {
        out = nullptr;
        Locator where;
        try {
            Document::sax_parse(text, &where);
        } catch (const Json::exception&) {
            // The place stays unknown; the reason below still holds.
        }
        std::string reason = Reason(e);
        // The offending byte: the library counts the bytes read up to and including it,
        // or, for a number out of range, up to its end.
        size_t at = where.Position();
        if (e.id == 406) {
            reason = "number " + where.Token() + " is out of range";
            at -= std::min(at, where.Token().size());
        } else if (at > 0) {
            --at;
        }
        at = std::min(at, text.size());
        if (!where.Failed()) {
            error = reason;
            return false;
        }
        const std::string path = where.Path();
        error = Place(text, at) + (path.empty() ? "" : ", at " + path) + ": " + reason;
        return false;
    }
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    return Parse(text, out, error);
}

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    return Parse(text, out, error);
}

}  // namespace tw
