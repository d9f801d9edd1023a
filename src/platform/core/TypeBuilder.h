/*
 * Builds the run-time description of a class and puts it in the registry. TW_REGISTER_TYPE defines
 * StaticType, whose first call runs Register: the base type is resolved, then the factory and
 * fields are filled in, and the finished TypeInfo is added. The macro also makes that call from a
 * namespace-scope initialiser, so a type registers without other code asking for it.
 */
#pragma once
// Registration of a type and its designer-set fields (see TypeInfo.h).

#include <memory>
#include <type_traits>

#include "platform/core/FieldTraits.h"
#include "platform/core/TypeInfo.h"

namespace tw {

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}

    // Registers a designer-set field backed by a data member.
    template <class F>
    TypeBuilder& Field(std::string name, F C::*member) {
        std::function<void*(void*)> address;
        if constexpr (std::is_base_of_v<Object, C>) {
            // The owner arrives as an Object* turned into void*, so it must go back through
            // Object* before the downcast. Casting straight to C* would give a wrong address where
            // the Object part is not at the start of C.
            address = [member](void* owner) -> void* {
                return &(static_cast<C*>(static_cast<Object*>(owner))->*member);
            };
        } else {
            address = [member](void* owner) -> void* { return &(static_cast<C*>(owner)->*member); };
        }
        type_.AddField(
            FieldInfo(std::move(name), FieldTraits<F>::Type(), CodecOf<F>(), std::move(address)));
        return *this;
    }

    static const TypeInfo& Register(const char* name);

private:
    TypeInfo& type_;
};

template <class C>
struct TypeRegistrar {
    static void Fields(TypeBuilder<C>& type);
};

template <class C>
const TypeInfo& TypeBuilder<C>::Register(const char* name) {
    const TypeInfo* parent = nullptr;
    // Asking the base for its type registers it first, whatever order the source files initialise
    // in.
    if constexpr (requires { typename C::Base; }) parent = &C::Base::StaticType();
    // One instance per C. The registry and derived types keep its address, so it has to be static.
    static TypeInfo info(name, parent, !std::is_base_of_v<Object, C>);
    // Abstract classes and those without a public default constructor get no factory, so
    // TypeInfo::Create returns null for them.
    if constexpr (std::is_base_of_v<Object, C> && !std::is_abstract_v<C> &&
                  std::is_default_constructible_v<C>) {
        info.SetFactory([] { return std::unique_ptr<Object>(new C()); });
    }
    TypeBuilder<C> builder(info);
    // This runs while C's StaticType is still initialising, so the registration body must not call
    // C::StaticType() itself.
    TypeRegistrar<C>::Fields(builder);
    TypeRegistry::Add(info);
    return info;
}

}  // namespace tw

// Use inside namespace tw, followed by the body that registers the fields:
//     TW_REGISTER_TYPE(Storyboard) { type.Field("IsEnabled", &Storyboard::IsEnabled); }
#define TW_REGISTER_TYPE(Class)                                                   \
    template <>                                                                   \
    void TypeRegistrar<Class>::Fields(TypeBuilder<Class>& type);                  \
    const TypeInfo& Class::StaticType() {                                         \
        static const TypeInfo& info = TypeBuilder<Class>::Register(#Class);       \
        return info;                                                              \
    }                                                                             \
    namespace {                                                                   \
    [[maybe_unused]] const TypeInfo& tw_registered_##Class = Class::StaticType(); \
    }                                                                             \
    template <>                                                                   \
    void TypeRegistrar<Class>::Fields([[maybe_unused]] TypeBuilder<Class>& type)
