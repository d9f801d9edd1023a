#pragma once
// The registry of types and their designer-set fields.
//
// Every component, designer asset and plain record type is registered by name with
// its fields (name, type, accessor). Scene and template files, instantiation (copying
// designer-set fields) and run-time access to a field by name all go through it.
// Register a class in its source file:
//
//     TW_REGISTER_TYPE(Storyboard) {
//         type.Field("IsDestroyOnStop", &Storyboard::IsDestroyOnStop);
//     }
//
// and declare it in the class with TW_OBJECT(Storyboard, Component) (objects) or
// TW_RECORD(PageBaseLink) (plain records). Enumerations are declared with
// TW_DECLARE_ENUM(Name) in a header and TW_REGISTER_ENUM in a source file.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Boxed.h"

namespace tw {

class Object;
class TypeInfo;
class ReadContext;
class RemapContext;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Curve,
    Duration,      // TimeSpan, seconds in files
    EntityRef,     // a scene object, or the root of a template
    ComponentRef,  // a component of the target type
    AssetRef,      // an asset of the target type, by resource path
    ObjectRef,     // any object: asset, scene object or component
    List,
    Array,
    Record,
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;  // declared order

    const std::string* NameOf(int64_t value) const;
    const int64_t* ValueOf(std::string_view name) const;
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::type_index cppType = typeid(void);
    // Referenced type (refs) or record type, resolved on use: types may refer to
    // themselves or to each other, so it cannot be taken while they register.
    const TypeInfo& (*targetOf)() = nullptr;
    const EnumInfo* enumInfo = nullptr;  // enums
    const FieldType* element = nullptr;  // lists and arrays

    const TypeInfo* Target() const { return targetOf ? &targetOf() : nullptr; }
    bool IsCollection() const { return kind == FieldKind::List || kind == FieldKind::Array; }
    bool IsReference() const {
        return kind == FieldKind::EntityRef || kind == FieldKind::ComponentRef ||
               kind == FieldKind::AssetRef || kind == FieldKind::ObjectRef;
    }
    // True for a reference whose target type is `type` or derives from it.
    bool RefersTo(const TypeInfo& type) const;
    std::string Describe() const;  // "list of Sprite", "Vector3", ...
};

// Thrown by field readers; the loader adds the file, object and field around it.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

// Type-erased operations on one C++ field type, generated from FieldTraits<T>.
struct FieldCodec {
    void (*read)(const void* json, void* value, ReadContext& ctx);  // json: nlohmann::json
    void (*copy)(const void* from, void* to, const RemapContext& ctx);
    bool (*toBoxed)(const void* value, Boxed& out);
    bool (*fromBoxed)(const Boxed& in, void* value);
    void (*visitRefs)(const void* value, const std::function<void(const Object*)>& visit);
};

class FieldInfo {
public:
    FieldInfo(std::string name, const FieldType& type, const FieldCodec& codec,
              std::function<void*(void*)> address)
        : name_(std::move(name)), type_(&type), codec_(&codec), address_(std::move(address)) {}

    const std::string& Name() const { return name_; }
    const FieldType& Type() const { return *type_; }
    const FieldCodec& Codec() const { return *codec_; }

    // `owner` is the object or, for records (void*), the record itself.
    void* Address(void* record) const { return address_(record); }
    void* Address(Object* owner) const { return address_(static_cast<void*>(owner)); }
    // Typed access; throws std::logic_error unless T is the field's C++ type.
    template <class T, class Owner>
    T& Get(Owner* owner) const;

    // Boxed read and write; false when the value does not fit the field.
    bool Read(Object* owner, Boxed& out) const { return codec_->toBoxed(Address(owner), out); }
    bool Write(Object* owner, const Boxed& in) const {
        return codec_->fromBoxed(in, Address(owner));
    }

private:
    std::string name_;
    const FieldType* type_;
    const FieldCodec* codec_;
    std::function<void*(void*)> address_;
};

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* parent, bool isRecord);

    const std::string& Name() const { return name_; }
    const TypeInfo* Parent() const { return parent_; }
    bool IsRecord() const { return isRecord_; }
    bool IsAbstract() const { return !factory_; }
    bool IsA(const TypeInfo& other) const;

    // A new default-constructed object of this type; none for abstract types.
    std::unique_ptr<Object> Create() const;

    // Fields declared on this type only, in declaration order.
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    // Every field, base types first. Built once per type (and again only if a field is
    // registered after that), so walks over fields allocate nothing; any thread.
    std::span<const FieldInfo* const> AllFields() const;
    // Looks up a field on this type or its bases.
    const FieldInfo* FindField(std::string_view name) const;

    // Registration internals.
    void SetFactory(std::function<std::unique_ptr<Object>()> f) { factory_ = std::move(f); }
    void AddField(FieldInfo field);

private:
    std::string name_;
    const TypeInfo* parent_;
    bool isRecord_;
    std::function<std::unique_ptr<Object>()> factory_;
    std::vector<FieldInfo> fields_;
    // AllFields' list and the registration generation it was built at (0: never); a
    // moved or copied type builds its own.
    struct FieldList {
        std::vector<const FieldInfo*> fields;
        std::atomic<uint64_t> builtAt{0};
        std::mutex mutex;
        FieldList() = default;
        FieldList(const FieldList&) {}
        FieldList& operator=(const FieldList&) { return *this; }
    };
    mutable FieldList all_;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static void Add(const TypeInfo& type);
    static const std::map<std::string, const TypeInfo*, std::less<>>& All();
    static const EnumInfo* FindEnum(std::string_view name);
    static void AddEnum(const EnumInfo& info);
};

template <class E>
const EnumInfo& EnumInfoOf();

template <class T, class Owner>
T& FieldInfo::Get(Owner* owner) const {
    if (type_->cppType != std::type_index(typeid(T))) {
        throw std::logic_error("field " + name_ + " is a " + type_->Describe());
    }
    if constexpr (std::is_base_of_v<Object, Owner>) {
        return *static_cast<T*>(Address(static_cast<Object*>(owner)));
    } else {
        return *static_cast<T*>(Address(static_cast<void*>(owner)));
    }
}

}  // namespace tw

#define TW_RECORD(Class)                       \
    friend struct ::tw::TypeRegistrar<Class>;  \
                                               \
public:                                        \
    static const ::tw::TypeInfo& StaticType(); \
                                               \
private:

#define TW_DECLARE_ENUM(Enum) \
    template <>               \
    const ::tw::EnumInfo& EnumInfoOf<Enum>();

// TW_REGISTER_ENUM(EasingMode, {"EaseIn", 0}, {"EaseOut", 1})  (inside namespace tw)
#define TW_REGISTER_ENUM(Enum, ...)                                             \
    template <>                                                                 \
    const ::tw::EnumInfo& EnumInfoOf<Enum>() {                                  \
        static const ::tw::EnumInfo info = [] {                                 \
            ::tw::EnumInfo i{#Enum, {__VA_ARGS__}};                             \
            return i;                                                           \
        }();                                                                    \
        static const bool added = (::tw::TypeRegistry::AddEnum(info), true);    \
        (void)added;                                                            \
        return info;                                                            \
    }                                                                           \
    namespace {                                                                 \
    [[maybe_unused]] const ::tw::EnumInfo& tw_enum_##Enum = EnumInfoOf<Enum>(); \
    }
