/*
 * Keeps the process-wide tables that find types and enumerations by name, and answers questions
 * about a type's ancestry and fields. Registration fills a type's own field list and enters its
 * address in a table; lookups then return pointers to that same data, so registered infos must
 * outlive their use. Questions about inheritance walk the parent chain up from the type. The
 * tables take no lock, so adding an entry must not overlap with a lookup on another thread.
 */
#include "platform/core/TypeInfo.h"

#include <cassert>

#include "platform/core/Object.h"

namespace tw {
namespace {

// Being a local static, the map is built on first call, so static initialisers in other source
// files can register whatever order they run in. The transparent comparison lets a string_view be
// looked up without making a string.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}

std::map<std::string, const EnumInfo*, std::less<>>& Enums() {
    static std::map<std::string, const EnumInfo*, std::less<>> enums;
    return enums;
}

const char* KindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "integer";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enumeration";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::Vector4:
            return "Vector4";
        case FieldKind::Quaternion:
            return "Quaternion";
        case FieldKind::Color:
            return "Color";
        case FieldKind::Rect:
            return "Rect";
        case FieldKind::Curve:
            return "curve";
        case FieldKind::Duration:
            return "duration";
        case FieldKind::EntityRef:
            return "scene object";
        case FieldKind::ComponentRef:
            return "component";
        case FieldKind::AssetRef:
            return "asset";
        case FieldKind::ObjectRef:
            return "object";
        case FieldKind::List:
            return "list";
        case FieldKind::Array:
            return "array";
        case FieldKind::Record:
            return "record";
    }
    return "?";
}

}  // namespace

// When two names share a value, the one declared first is returned. The pointer leads into this
// EnumInfo.
const std::string* EnumInfo::NameOf(int64_t value) const {
    for (auto& [n, v] : values) {
        if (v == value) return &n;
    }
    return nullptr;
}

const int64_t* EnumInfo::ValueOf(std::string_view name) const {
    for (auto& [n, v] : values) {
        if (n == name) return &v;
    }
    return nullptr;
}

// A record field also has a target type, but is no reference and gives false here.
bool FieldType::RefersTo(const TypeInfo& type) const {
    return IsReference() && targetOf && Target()->IsA(type);
}

std::string FieldType::Describe() const {
    switch (kind) {
        case FieldKind::List:
            // Recurses through the element type, which must be set: a list of float arrays reads
            // "list of array of float".
            return "list of " + element->Describe();
        case FieldKind::Array:
            return "array of " + element->Describe();
        case FieldKind::Enum:
            return enumInfo ? enumInfo->name : "enumeration";
        case FieldKind::Record:
        case FieldKind::EntityRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef:
        case FieldKind::ObjectRef:
            return targetOf ? Target()->Name() : KindName(kind);
        default:
            return KindName(kind);
    }
}

TypeInfo::TypeInfo(std::string name, const TypeInfo* parent, bool isRecord)
    : name_(std::move(name)), parent_(parent), isRecord_(isRecord) {}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Types are compared by address, so a copied TypeInfo would not match. A type counts as being
    // itself.
    for (const TypeInfo* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

std::unique_ptr<Object> TypeInfo::Create() const {
    return factory_ ? factory_() : nullptr;
}

namespace {

// Bumped by every registered field: a type's cached list names the fields of its bases
// too, and a vector of fields that grows moves them.
std::atomic<uint64_t> fieldGeneration{1};

}  // namespace

void TypeInfo::AddField(FieldInfo field) {
    fields_.push_back(std::move(field));
    // The counter is shared, so one new field outdates the cached lists of unrelated types as
    // well.
    fieldGeneration.fetch_add(1, std::memory_order_release);
}

std::span<const FieldInfo* const> TypeInfo::AllFields() const {
    const uint64_t generation = fieldGeneration.load(std::memory_order_acquire);
    if (all_.builtAt.load(std::memory_order_acquire) != generation) {
        std::lock_guard<std::mutex> lock(all_.mutex);
        // Checked again under the lock, since another thread may have rebuilt the list while this
        // one waited.
        if (all_.builtAt.load(std::memory_order_relaxed) != generation) {
            // Fields are registered before main: once running this happens once per type.
            all_.fields.clear();
            size_t depth = 0;
            for (const TypeInfo* t = this; t; t = t->parent_)
                ++depth;
            // Parent links only lead upwards, so each level is reached afresh from this type. With
            // depth 3, level 2 takes two steps to the root, level 1 one step, and level 0 stays
            // here.
            for (size_t level = depth; level-- > 0;) {
                const TypeInfo* t = this;
                for (size_t i = 0; i < level; ++i)
                    t = t->parent_;
                for (const FieldInfo& f : t->fields_)
                    all_.fields.push_back(&f);
            }
            // Stored last, so a thread that sees this generation without locking also sees the
            // finished list.
            all_.builtAt.store(generation, std::memory_order_release);
        }
    }
    // The span views the cached vector; a later rebuild invalidates it.
    return all_.fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Starts at the most derived type, so its field hides a base field of the same name, though
    // AllFields lists both.
    for (const TypeInfo* t = this; t; t = t->parent_) {
        for (const FieldInfo& f : t->fields_) {
            if (f.Name() == name) return &f;
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

void TypeRegistry::Add(const TypeInfo& type) {
    // An existing entry stays, so adding the same type twice changes nothing.
    auto [it, inserted] = Types().emplace(type.Name(), &type);
    assert((inserted || it->second == &type) && "two types registered under one name");
    (void)it;
    (void)inserted;
}

const std::map<std::string, const TypeInfo*, std::less<>>& TypeRegistry::All() {
    return Types();
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) {
    auto it = Enums().find(name);
    return it == Enums().end() ? nullptr : it->second;
}

void TypeRegistry::AddEnum(const EnumInfo& info) {
    Enums().emplace(info.name, &info);
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo info = [] {
        // No factory is set, so Create returns null for this type.
        TypeInfo t("Object", nullptr, false);
        return t;
    }();
    static const bool added = (TypeRegistry::Add(info), true);
    (void)added;
    return info;
}

}  // namespace tw
