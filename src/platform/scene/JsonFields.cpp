/*
 * Strict reading of JSON asset files. A registered kind's loader hands the file's text to its
 * parser, which is expected to go through ReadDocument: that parses the text and runs the caller's
 * `read` on the root. The checkers and typed readers below are called inside `read` and report a
 * fault by throwing, so they need no error results. ReadDocument catches the throw and puts the
 * file's label in front of the message.
 */
#include "platform/scene/JsonFields.h"

#include <limits>

#include "platform/core/JsonParse.h"

#include "platform/assets/AssetStore.h"

namespace tw::json_fields {

namespace {

// Carries a fault out of `read`; never leaves ReadDocument.
struct Failure {
    // Already carries its place ("where: what"), but not the file's label.
    std::string what;
};

}  // namespace

void RegisterJsonKind(const TypeInfo& type, const std::string& suffix, Parser parse) {
    AssetStore::RegisterKind(
        {&type,
         {suffix},
         [parse = std::move(parse)](std::string bytes, const ResourceSource& source,
                                    std::string& error) {
             // The parser gets a view of `bytes`, which die when this loader returns, so an asset
             // must copy the text it keeps.
             return parse(bytes, source.resourceName, error);
         }});
}

// On failure, whatever `read` has filled in before the throw stays filled in; callers must discard
// it when this returns false.
bool ReadDocument(std::string_view text, const std::string& label, std::string& error,
                  const std::function<void(const Json& root)>& read) {
    error.clear();
    Json root;
    std::string why;
    if (!ParseJson(text, root, why)) {
        error = label + ": not valid JSON: " + why;
        return false;
    }
    try {
        read(root);
    } catch (const Failure& f) {
        error = label + ": " + f.what;
        return false;
    } catch (const FieldError& e) {
        error = label + ": " + e.what();
        return false;
    } catch (const Json::exception& e) {
        // A value of another type than a reader checked for: still the file's fault.
        error = label + ": unexpected JSON content: " + e.what();
        return false;
    }
    return true;
}

void Fail(const std::string& where, const std::string& what) {
    throw Failure{where.empty() ? what : where + ": " + what};
}

// A missing "format" reads as an empty string and so fails like a wrong one.
void CheckHeader(const Json& root, const char* format, int maxVersion) {
    if (String(root, "format", "") != format)
        Fail("", std::string("\"format\" must be \"") + format + "\"");
    // `contains` must come first: indexing a const Json with an absent key is undefined.
    if (!root.contains("version") || !root["version"].is_number_integer())
        Fail("", "\"version\" must be an integer");
    // Compared whole: get<int> would wrap 4294967297 to 1.
    const Json& v = root["version"];
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type. Read as int64_t, 18446744073709551615 would become -1.
    const bool supported =
        v.is_number_unsigned()
            ? v.get<uint64_t>() >= 1 && v.get<uint64_t>() <= static_cast<uint64_t>(maxVersion)
            : v.get<int64_t>() >= 1 && v.get<int64_t>() <= maxVersion;
    if (!supported) {
        Fail("", "version " + v.dump() + " is not supported (this engine reads " +
                     std::to_string(maxVersion) + ")");
    }
}

// Only the names are checked. An absent key passes here, and value types are left to the readers.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed,
               const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object, found " + field_detail::JsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || it.key() == a;
        if (!ok) Fail(where, "unknown key \"" + it.key() + "\"");
    }
}

// A key holding null counts as present and fails as a non-string. `required` asks for the key
// only, so "" still passes.
std::string String(const Json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) Fail(where, std::string("\"") + key + "\" is missing");
        return {};
    }
    if (!j[key].is_string()) {
        Fail(where, std::string("\"") + key + "\" must be a string, found " +
                        field_detail::JsonKind(j[key]));
    }
    return j[key].get<std::string>();
}

// Rethrows the reader's FieldError through Fail to add the place; as Fail never returns, no value
// is needed after the catch.
float Number(const Json& j, const std::string& where, const char* what) {
    try {
        return field_detail::ReadFloat(j);
    } catch (const FieldError& e) {
        Fail(where, std::string(what) + ": " + e.what());
    }
}

float Number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    return Number(j[key], where, ("\"" + std::string(key) + "\"").c_str());
}

int Integer(const Json& j, const char* key, int fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number_integer()) Fail(where, std::string("\"") + key + "\" must be an integer");
    // get<int> would wrap a larger number silently.
    const Json& v = j[key];
    // 2147483648 is stored unsigned and fails the first test; -2147483648 is signed and passes the
    // second. 3.0 was already refused above as a non-integer.
    const bool fits =
        v.is_number_unsigned()
            ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
            : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                  v.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail(where, std::string("\"") + key + "\" " + v.dump() + " is out of range");
    return static_cast<int>(v.get<int64_t>());
}

float Time(const Json& j, const std::string& where) {
    if (!j.contains("time")) Fail(where, "\"time\" is missing");
    // The fallback 0 is never used, because a missing key has failed above.
    const float time = Number(j, "time", 0, where);
    if (time < 0) Fail(where, "\"time\" must not be negative");
    return time;
}

}  // namespace tw::json_fields
