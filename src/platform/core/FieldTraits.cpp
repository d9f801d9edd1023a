/*
 * Holds the parts of field reading that need no template: numbers, colours, curves and whole
 * records. Bad input throws a FieldError where it is found, and the callers on the way up put the
 * index or field name in front, so the final message carries the path to the value. The record
 * functions walk a type's registered fields and hand each to its codec, which may lead back here
 * for a nested record.
 */
#include "platform/core/FieldTraits.h"

#include <cstdio>

namespace tw::field_detail {

std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        // Binary and discarded values end up here.
        default:
            return "an unsupported value";
    }
}

// Throws in all cases, so callers go on after it as if the kind had been right.
void Expected(const std::string& what, const Json& got) {
    throw FieldError("expected " + what + ", found " + JsonKind(got));
}

float ReadFloat(const Json& j) {
    if (!j.is_number()) Expected("a number", j);
    double d = j.get<double>();
    // Checked while still a double, because converting a value beyond float's range is undefined.
    // 1e39 is a valid double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        throw FieldError("number " + j.dump() + " is out of range");
    }
    return static_cast<float>(d);
}

// `what` names the expected form in messages; null gives "a list of n numbers". `out` must have
// room for n floats, and its first ones may already be written when a later element throws.
void ReadFloats(const Json& j, float* out, size_t n, const char* what) {
    std::string expected = what ? what : "a list of " + std::to_string(n) + " numbers";
    if (!j.is_array()) Expected(expected, j);
    if (j.size() != n) {
        throw FieldError("expected " + expected + ", found a list of " + std::to_string(j.size()));
    }
    for (size_t i = 0; i < n; ++i) {
        // Tested here although ReadFloat does so too, so that the message describes the whole list
        // and not a lone number.
        if (!j[i].is_number()) Expected(expected, j);
        out[i] = ReadFloat(j[i]);
    }
}

Color ReadColor(const Json& j) {
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string s = j.get<std::string>();
        // Value of the two hex digits at `at`, or -1 when either is not one. It does not check the
        // length, so it is called only after the size test below.
        auto hex = [&](size_t at) -> int {
            int v = 0;
            for (size_t i = at; i < at + 2; ++i) {
                char c = s[i];
                int d = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
                if (d < 0) return -1;
                v = v * 16 + d;
            }
            return v;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // "#FF8000" gives 255, 128, 0 and, with no fourth pair, alpha 255.
            int r = hex(1), g = hex(3), b = hex(5), a = s.size() == 9 ? hex(7) : 255;
            if (r >= 0 && g >= 0 && b >= 0 && a >= 0) {
                return Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                        static_cast<uint8_t>(b), static_cast<uint8_t>(a));
            }
        }
        throw FieldError("colour \"" + s + "\" is not #RRGGBB or #RRGGBBAA");
    }
    // Three numbers mean an opaque colour. Anything else goes to the four-number read, whose error
    // covers wrong lengths and values that are no list. List components are not clamped to 0..1.
    if (j.is_array() && j.size() == 3) {
        float c[3];
        ReadFloats(j, c, 3, "a colour [r, g, b(, a)]");
        return {c[0], c[1], c[2], 1.0f};
    }
    float c[4];
    ReadFloats(j, c, 4, "a colour [r, g, b(, a)]");
    return {c[0], c[1], c[2], c[3]};
}

KeyframeCurve ReadCurve(const Json& j) {
    // [[time, value], [time, value, inTangent, outTangent], ...]
    if (!j.is_array()) Expected("a list of keys", j);
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& k = j[i];
        // Besides the form, this keeps the count within the four floats of `v`.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            throw FieldError("key " + std::to_string(i) +
                             ": expected [time, value] or [time, value, in, out]");
        }
        // The zeros remain as both tangents when a key gives only time and value.
        float v[4] = {0, 0, 0, 0};
        try {
            ReadFloats(k, v, k.size(), "numbers");
        } catch (const FieldError& e) {
            throw FieldError("key " + std::to_string(i) + ": " + e.what());
        }
        keys.push_back({v[0], v[1], v[2], v[3]});
    }
    return KeyframeCurve(std::move(keys));
}

// Adds one level to the path. ".x: expected a number" with the prefix "[1]" becomes "[1].x:
// expected a number"; a bare "expected a number" becomes "[1]: expected a number".
FieldError Prefixed(const FieldError& e, const std::string& prefix) {
    std::string what = e.what();
    // Nested paths read "[2].Name: reason"; a bare reason gets ": ".
    if (!what.empty() && (what[0] == '[' || what[0] == '.')) return FieldError(prefix + what);
    return FieldError(prefix + ": " + what);
}

// Goes by the keys in the file, not by the fields: a field that is not mentioned keeps what
// `record` already holds, and an unknown key is an error, so misspelt names do not pass unnoticed.
void ReadRecord(const Json& j, const TypeInfo& type, void* record, ReadContext& ctx) {
    if (!j.is_object()) Expected("an object with the fields of " + type.Name(), j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f)
            throw FieldError("." + it.key() + ": " + type.Name() + " has no field \"" + it.key() +
                             "\"");
        try {
            // The codec takes the JSON as a plain pointer and casts it back, so it must point to a
            // Json.
            f->Codec().read(&it.value(), f->Address(record), ctx);
        } catch (const FieldError& e) {
            throw Prefixed(e, "." + it.key());
        }
    }
}

void CopyRecord(const TypeInfo& type, const void* from, void* to, const RemapContext& ctx) {
    for (const FieldInfo* f : type.AllFields()) {
        // Address wants a non-const pointer; the source is only read.
        f->Codec().copy(f->Address(const_cast<void*>(from)), f->Address(to), ctx);
    }
}

// Fields without references do nothing in their codec, while lists and nested records pass `visit`
// on to their parts.
void VisitRecordRefs(const TypeInfo& type, const void* record,
                     const std::function<void(const Object*)>& visit) {
    for (const FieldInfo* f : type.AllFields()) {
        f->Codec().visitRefs(f->Address(const_cast<void*>(record)), visit);
    }
}

}  // namespace tw::field_detail
