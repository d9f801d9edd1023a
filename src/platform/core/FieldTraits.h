/*
 * Chooses at compile time, for a C++ field type, a FieldTraits specialisation offering the same
 * static functions: describe the type, read it from JSON, copy it, visit its references, and move
 * it into and out of a Boxed. CodecOf puts these behind void pointers, so the registry can handle
 * a field without knowing its type. Sequences and records call the traits or codecs of their
 * parts, which is how nested fields work. Reading reports bad input by throwing FieldError, while
 * the box conversions return false.
 */
#pragma once
// How each C++ field type is read from a file, copied with reference redirection and
// boxed for run-time access. Include this only in sources that register types.

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Array.h"
#include "platform/core/FieldContext.h"
#include "platform/core/TypeInfo.h"

namespace tw {

// Only to tell reference kinds apart (std::is_base_of needs the derived type complete,
// not the base), so the field registry stays below the scene and asset folders.
class Asset;
class Component;
class Entity;

using Json = nlohmann::json;

namespace field_detail {

std::string JsonKind(const Json& j);  // "a string", "a number", ...
[[noreturn]] void Expected(const std::string& what, const Json& got);
float ReadFloat(const Json& j);
// Requires exactly n numbers; a shorter or longer list is an error.
void ReadFloats(const Json& j, float* out, size_t n, const char* what);
Color ReadColor(const Json& j);
KeyframeCurve ReadCurve(const Json& j);
// Returns a new error for the caller to throw; it is called while unwinding from an element or
// field.
FieldError Prefixed(const FieldError& e, const std::string& prefix);

// Accepts either number form of a box and converts it to T. A bool is not taken as a number, and
// `out` is left alone on false.
template <class T>
bool FromNumber(const Boxed& in, T& out) {
    if (auto p = std::get_if<int64_t>(&in)) {
        out = static_cast<T>(*p);
        return true;
    }
    if (auto p = std::get_if<double>(&in)) {
        out = static_cast<T>(*p);
        return true;
    }
    return false;
}

// Takes the box only when it holds a T, without conversion. T must be one of Boxed's alternatives,
// otherwise this does not compile.
template <class T>
bool FromExact(const Boxed& in, T& out) {
    if (auto p = std::get_if<T>(&in)) {
        out = *p;
        return true;
    }
    return false;
}

}  // namespace field_detail

// The second parameter gives the partial specialisations below a place for their enable_if
// conditions. A new one must not overlap the existing conditions, or the choice becomes ambiguous.
template <class T, class = void>
struct FieldTraits;  // no definition: the type cannot be a designer field

// Defaults for value types that copy plainly and hold no references.
template <class T>
struct PlainFieldTraits {
    // The context is ignored because there is no reference to redirect. Types that contain a Ref
    // must not derive from this, or their copies would keep pointing into the original tree.
    static void Copy(const T& from, T& to, const RemapContext&) { to = from; }
    static void VisitRefs(const T&, const std::function<void(const Object*)>&) {}
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
    // The static inside the function is made on first use, so it does not depend on the order in
    // which sources are initialised, and its address stays the same for the whole run. The other
    // Type functions work the same way.
    static const FieldType& Type() {
        static const FieldType t{FieldKind::Bool, typeid(bool)};
        return t;
    }
    static void Read(const Json& j, bool& v, ReadContext&) {
        // 0 and 1 are refused; the file must say true or false.
        if (!j.is_boolean()) field_detail::Expected("true or false", j);
        v = j.get<bool>();
    }
    // The comma expression assigns the box and then returns true; the other ToBoxed functions use
    // the same form.
    static bool ToBoxed(const bool& v, Boxed& out) { return out = v, true; }
    static bool FromBoxed(const Boxed& in, bool& v) { return field_detail::FromExact(in, v); }
};

// Covers all integer widths, signed and unsigned, as well as the character types, which therefore
// read as numbers. A number written with a fraction or exponent, such as 1.0, is not an integer to
// the JSON library and is refused.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainFieldTraits<T> {
    static const FieldType& Type() {
        static const FieldType t{FieldKind::Int, typeid(T)};
        return t;
    }
    static void Read(const Json& j, T& v, ReadContext&) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            // Handled before the signed case because a value above the int64 range would change
            // when read as int64_t. For a uint8_t field, 300 is above 255 and throws.
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                    throw FieldError("integer " + j.dump() + " is out of range");
                }
                v = static_cast<T>(u);
                return;
            }
            auto s = j.get<int64_t>();
            // Two comparisons, since no single type holds both limits. The lower one is signed: -1
            // for a uint8_t is below 0 and throws. The upper one is unsigned, so that the maximum
            // of uint64_t does not turn into -1, and needs s > 0, because -5 as uint64_t would be
            // huge and fail for every type.
            if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (s > 0 &&
                 static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
                throw FieldError("integer " + j.dump() + " is out of range");
            }
            v = static_cast<T>(s);
            return;
        }
        field_detail::Expected("an integer", j);
    }
    // A uint64_t above the int64 range travels as a negative number and comes back unchanged
    // through the cast in FromBoxed.
    static bool ToBoxed(const T& v, Boxed& out) { return out = static_cast<int64_t>(v), true; }
    static bool FromBoxed(const Boxed& in, T& v) {
        // A box holding a double is refused instead of being cut to a whole number.
        if (auto p = std::get_if<int64_t>(&in)) return v = static_cast<T>(*p), true;
        return false;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainFieldTraits<T> {
    static const FieldType& Type() {
        static const FieldType t{FieldKind::Float, typeid(T)};
        return t;
    }
    static void Read(const Json& j, T& v, ReadContext&) {
        // Whole numbers are accepted too. A double field also goes through ReadFloat and so gets
        // float's range and precision.
        v = static_cast<T>(field_detail::ReadFloat(j));
    }
    static bool ToBoxed(const T& v, Boxed& out) { return out = static_cast<double>(v), true; }
    // Unlike integer fields, this takes both number forms, so a box with the integer 3 sets 3.0.
    static bool FromBoxed(const Boxed& in, T& v) { return field_detail::FromNumber(in, v); }
};

template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
    static const FieldType& Type() {
        static const FieldType t{FieldKind::String, typeid(std::string)};
        return t;
    }
    static void Read(const Json& j, std::string& v, ReadContext&) {
        if (!j.is_string()) field_detail::Expected("a string", j);
        v = j.get<std::string>();
    }
    static bool ToBoxed(const std::string& v, Boxed& out) { return out = v, true; }
    static bool FromBoxed(const Boxed& in, std::string& v) {
        return field_detail::FromExact(in, v);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : PlainFieldTraits<T> {
    static const FieldType& Type() {
        // The fourth member points to the enum's name table, which gives users of the FieldType
        // the names without knowing T.
        static const FieldType t{FieldKind::Enum, typeid(T), nullptr, &EnumInfoOf<T>()};
        return t;
    }
    // Files name the value as text, and numbers are refused, so reordering the C++ enum does not
    // change what a file means.
    static void Read(const Json& j, T& v, ReadContext&) {
        const EnumInfo& info = EnumInfoOf<T>();
        if (!j.is_string()) field_detail::Expected("a name of " + info.name, j);
        const int64_t* value = info.ValueOf(j.get<std::string>());
        if (!value) {
            // The names are gathered only on failure, to list the choices: with values A and B the
            // message ends in "(one of A, B)".
            std::string names;
            for (auto& [n, _] : info.values)
                names += (names.empty() ? "" : ", ") + n;
            throw FieldError("\"" + j.get<std::string>() + "\" is not a " + info.name +
                             " (one of " + names + ")");
        }
        v = static_cast<T>(*value);
    }
    static bool ToBoxed(const T& v, Boxed& out) { return out = static_cast<int64_t>(v), true; }
    static bool FromBoxed(const Boxed& in, T& v) {
        if (auto p = std::get_if<int64_t>(&in)) return v = static_cast<T>(*p), true;
        return false;
    }
};

// Float tuples: Vector2/3/4, Quaternion, Rect.
template <class T, FieldKind K, size_t N>
struct FloatTupleTraits : PlainFieldTraits<T> {
    static const FieldType& Type() {
        static const FieldType t{K, typeid(T)};
        return t;
    }
    static void Read(const Json& j, T& v, ReadContext&) {
        // The floats are written straight over the object, so T must consist of N floats with no
        // padding or other members. The list order in the file is then the order of the members in
        // memory.
        static_assert(sizeof(T) == N * sizeof(float));
        field_detail::ReadFloats(j, reinterpret_cast<float*>(&v), N, nullptr);
    }
    static bool ToBoxed(const T& v, Boxed& out) { return out = v, true; }
    static bool FromBoxed(const Boxed& in, T& v) { return field_detail::FromExact(in, v); }
};
template <>
struct FieldTraits<Vector2> : FloatTupleTraits<Vector2, FieldKind::Vector2, 2> {};
template <>
struct FieldTraits<Vector3> : FloatTupleTraits<Vector3, FieldKind::Vector3, 3> {};
template <>
struct FieldTraits<Vector4> : FloatTupleTraits<Vector4, FieldKind::Vector4, 4> {};
template <>
struct FieldTraits<Quaternion> : FloatTupleTraits<Quaternion, FieldKind::Quaternion, 4> {};
template <>
struct FieldTraits<Rect> : FloatTupleTraits<Rect, FieldKind::Rect, 4> {};

// Not a float tuple, because a colour may also be written as a hex string or with three numbers.
template <>
struct FieldTraits<Color> : PlainFieldTraits<Color> {
    static const FieldType& Type() {
        static const FieldType t{FieldKind::Color, typeid(Color)};
        return t;
    }
    static void Read(const Json& j, Color& v, ReadContext&) { v = field_detail::ReadColor(j); }
    static bool ToBoxed(const Color& v, Boxed& out) { return out = v, true; }
    static bool FromBoxed(const Boxed& in, Color& v) { return field_detail::FromExact(in, v); }
};

template <>
struct FieldTraits<KeyframeCurve> : PlainFieldTraits<KeyframeCurve> {
    static const FieldType& Type() {
        static const FieldType t{FieldKind::Curve, typeid(KeyframeCurve)};
        return t;
    }
    static void Read(const Json& j, KeyframeCurve& v, ReadContext&) {
        v = field_detail::ReadCurve(j);
    }
    static bool ToBoxed(const KeyframeCurve& v, Boxed& out) { return out = v, true; }
    static bool FromBoxed(const Boxed& in, KeyframeCurve& v) {
        return field_detail::FromExact(in, v);
    }
};

template <>
struct FieldTraits<TimeSpan> : PlainFieldTraits<TimeSpan> {
    static const FieldType& Type() {
        static const FieldType t{FieldKind::Duration, typeid(TimeSpan)};
        return t;
    }
    static void Read(const Json& j, TimeSpan& v, ReadContext&) {
        // The file gives seconds: 1.5 means one and a half seconds.
        v = TimeSpan::FromSeconds(field_detail::ReadFloat(j));
    }
    static bool ToBoxed(const TimeSpan& v, Boxed& out) { return out = v, true; }
    // Takes a TimeSpan as it is, or a number as seconds. `s` is read only after FromNumber has set
    // it.
    static bool FromBoxed(const Boxed& in, TimeSpan& v) {
        if (field_detail::FromExact(in, v)) return true;
        double s;
        if (field_detail::FromNumber(in, s)) return v = TimeSpan::FromSeconds(s), true;
        return false;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    // Tells the kinds of reference apart from T alone. Types that are neither an entity, a
    // component nor an asset fall to ObjectRef. T must be a complete type where this is used.
    static constexpr FieldKind Kind() {
        if constexpr (std::is_same_v<T, Entity>)
            return FieldKind::EntityRef;
        else if constexpr (std::is_base_of_v<Component, T>)
            return FieldKind::ComponentRef;
        else if constexpr (std::is_base_of_v<Asset, T>)
            return FieldKind::AssetRef;
        else
            return FieldKind::ObjectRef;
    }
    static const FieldType& Type() {
        // Stores the address of StaticType and does not call it, so describing the reference does
        // not need T's own type information yet. This lets two types hold references to each
        // other.
        static const FieldType t{Kind(), typeid(Ref<T>), &T::StaticType};
        return t;
    }
    static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        // null in the file clears the reference without asking the context.
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        Object* o = ctx.ResolveReference(j, Type());
        // The context returns a plain Object, so the real type is checked here. A null result
        // passes and empties the field; an object of another type throws with both type names.
        T* typed = dynamic_cast<T*>(o);
        if (o && !typed) {
            throw FieldError("reference " + j.dump() + " is a " + o->GetType().Name() + ", not a " +
                             T::StaticType().Name());
        }
        v = typed;
    }
    // A reference to a child inside the copied tree moves to the child's copy; one to an object
    // outside stays. The static_cast relies on Map returning an object of the original's type.
    static void Copy(const Ref<T>& from, Ref<T>& to, const RemapContext& ctx) {
        T* original = from.Get();
        to = original ? static_cast<T*>(ctx.Map(original)) : nullptr;
    }
    static void VisitRefs(const Ref<T>& v, const std::function<void(const Object*)>& visit) {
        // Empty references are skipped, so `visit` gets no null from here.
        if (T* p = v.Get()) visit(p);
    }
    // An empty reference is boxed as an empty Ref<Object>, not as monostate; FromBoxed takes both
    // as null.
    static bool ToBoxed(const Ref<T>& v, Boxed& out) { return out = Ref<Object>(v.Get()), true; }
    static bool FromBoxed(const Boxed& in, Ref<T>& v) {
        if (std::holds_alternative<std::monostate>(in)) return v = nullptr, true;
        auto p = std::get_if<Ref<Object>>(&in);
        if (!p) return false;
        if (!p->Get()) return v = nullptr, true;
        T* typed = dynamic_cast<T*>(p->Get());
        // An object of the wrong type is refused and `v` keeps its old target.
        if (!typed) return false;
        v = typed;
        return true;
    }
};

template <class T>
const FieldCodec& CodecOf();

// Lists and arrays share the element handling.
template <class C, FieldKind K>
struct SequenceTraits {
    using E = typename C::value_type;
    static const FieldType& Type() {
        // The last member links to the element's type, so a list of lists can be followed down
        // level by level.
        static const FieldType t{K, typeid(C), nullptr, nullptr, &FieldTraits<E>::Type()};
        return t;
    }
    // Replaces the whole list, never appends. It is built on the side and moved in at the end, so
    // when an element throws, `v` still has its old content.
    static void Read(const Json& j, C& v, ReadContext& ctx) {
        if (!j.is_array()) field_detail::Expected("a list", j);
        C result;
        result.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                // Read into a local and then moved, because an element of vector<bool> is a proxy
                // that cannot be passed as bool&.
                E element{};
                FieldTraits<E>::Read(j[i], element, ctx);
                result[i] = std::move(element);
            } catch (const FieldError& e) {
                // Counts from 0: a bad third element gives "[2]: ..." or, for a field within it,
                // "[2].name: ...".
                throw field_detail::Prefixed(e, "[" + std::to_string(i) + "]");
            }
        }
        v = std::move(result);
    }
    // Copies element by element and not as a whole, so that references inside the elements go
    // through `ctx`.
    static void Copy(const C& from, C& to, const RemapContext& ctx) {
        C result;
        result.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
            E element{};
            FieldTraits<E>::Copy(from[i], element, ctx);
            result[i] = std::move(element);
        }
        to = std::move(result);
    }
    static void VisitRefs(const C& v, const std::function<void(const Object*)>& visit) {
        for (const E& e : v)
            FieldTraits<E>::VisitRefs(e, visit);
    }
    // Collections are reached through typed access (FieldInfo::Get), not boxes.
    static bool ToBoxed(const C&, Boxed&) { return false; }
    // Returning false leaves the collection untouched.
    static bool FromBoxed(const Boxed&, C&) { return false; }
};

template <class E>
struct FieldTraits<std::vector<E>> : SequenceTraits<std::vector<E>, FieldKind::List> {};
template <class E>
struct FieldTraits<Array<E>> : SequenceTraits<Array<E>, FieldKind::Array> {};

// A record is a registered type held by value. Types derived from Object are excluded, because
// fields refer to those through Ref and do not contain them.
template <class T>
concept RecordType = !std::is_base_of_v<Object, T> && requires {
    { T::StaticType() } -> std::same_as<const TypeInfo&>;
};

namespace field_detail {
// These work from the TypeInfo and a void pointer, so one compiled function serves all record
// types. `record` must point to an object of exactly the type described.
void ReadRecord(const Json& j, const TypeInfo& type, void* record, ReadContext& ctx);
void CopyRecord(const TypeInfo& type, const void* from, void* to, const RemapContext& ctx);
void VisitRecordRefs(const TypeInfo& type, const void* record,
                     const std::function<void(const Object*)>& visit);
}  // namespace field_detail

template <RecordType T>
struct FieldTraits<T> {
    static const FieldType& Type() {
        static const FieldType t{FieldKind::Record, typeid(T), &T::StaticType};
        return t;
    }
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        // Starting from a fresh T means that fields missing from the file get T's defaults, not
        // the values `v` had before. `v` is replaced only after the fields and AfterRead have
        // succeeded.
        T result{};
        field_detail::ReadRecord(j, T::StaticType(), &result, ctx);
        // A record whose fields mean something only together (a call's target and its
        // operation) settles them here: static void AfterRead(T&, const Json&, ReadContext&).
        if constexpr (requires { T::AfterRead(result, j, ctx); }) T::AfterRead(result, j, ctx);
        v = std::move(result);
    }
    // Only registered fields are carried over. Any other member of the record has its default
    // value in the copy, so state that must survive copying has to be registered.
    static void Copy(const T& from, T& to, const RemapContext& ctx) {
        T result{};
        field_detail::CopyRecord(T::StaticType(), &from, &result, ctx);
        to = std::move(result);
    }
    static void VisitRefs(const T& v, const std::function<void(const Object*)>& visit) {
        field_detail::VisitRecordRefs(T::StaticType(), &v, visit);
    }
    // Boxed has no alternative for records, so access by box fails in both directions.
    static bool ToBoxed(const T&, Boxed&) { return false; }
    static bool FromBoxed(const Boxed&, T&) { return false; }
};

// One table per field type, shared by all fields of that type. The functions are given by
// position, so their order must match the members of FieldCodec: read, copy, to box, from box,
// visit references.
template <class T>
const FieldCodec& CodecOf() {
    using Tr = FieldTraits<T>;
    static const FieldCodec codec{
        [](const void* j, void* v, ReadContext& ctx) {
            // The casts are unchecked: `v` must be the address of a T, and `j` that of a Json, as
            // ReadRecord passes them.
            Tr::Read(*static_cast<const Json*>(j), *static_cast<T*>(v), ctx);
        },
        [](const void* from, void* to, const RemapContext& ctx) {
            Tr::Copy(*static_cast<const T*>(from), *static_cast<T*>(to), ctx);
        },
        [](const void* v, Boxed& out) { return Tr::ToBoxed(*static_cast<const T*>(v), out); },
        [](const Boxed& in, void* v) { return Tr::FromBoxed(in, *static_cast<T*>(v)); },
        [](const void* v, const std::function<void(const Object*)>& visit) {
            Tr::VisitRefs(*static_cast<const T*>(v), visit);
        },
    };
    return codec;
}

}  // namespace tw
