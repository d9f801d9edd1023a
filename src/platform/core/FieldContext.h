#pragma once
// What field readers and copiers need from their caller: resolving references while
// reading a file, and redirecting references while copying a tree.

#include <nlohmann/json_fwd.hpp>

namespace tw {

class Object;
struct FieldType;

class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Resolves a reference value of a file ({"ref": id}, {"template": path}, an asset
    // path, ...) for a field of the given type; throws FieldError when it cannot.
    virtual Object* ResolveReference(const nlohmann::json& value, const FieldType& type) = 0;
};

class RemapContext {
public:
    virtual ~RemapContext() = default;
    // The copy of `original` when it lies inside the copied tree, else `original`.
    virtual Object* Map(Object* original) const = 0;
};

// Keeps every reference as it is (a plain value copy).
class IdentityRemap final : public RemapContext {
public:
    Object* Map(Object* original) const override { return original; }
};

}  // namespace tw
