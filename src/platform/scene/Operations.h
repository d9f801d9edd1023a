#pragma once
// Named operations of component types, so designer data can call code: a button's
// click, a toggle's or slider's value change (OperationCall lists in scene files), or
// anything else that names an operation of a component.
//
// Register in the component's source file:
//     TW_REGISTER_OPERATION(LoadLevelButton, OnLevelButtonClick);
// An operation takes no argument or one of bool, an integer, float, double or string
// (by value or const reference). Lookups find operations of base types too.
//
// In a scene file a call list is a list of records:
//     "onClick": [{"target": {"ref": 12}, "operation": "OnLevelButtonClick"}]
// where 12 is the id of the component to call. The id of a scene object calls the first
// of its components that has the operation; a file naming an object none of whose
// components has it fails to load, with an error naming the call.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Boxed.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace tw {

class Component;

class Operations {
public:
    // `argument` is what the raising event passes (monostate when nothing); operations
    // without a parameter ignore it.
    using Function = std::function<void(Component& target, const Boxed& argument)>;

    static void Register(const TypeInfo& type, std::string name, Function function);
    // On the type or a base type; none when unknown.
    static const Function* Find(const TypeInfo& type, std::string_view name);

    template <class C, class R>
    static Function Make(R (C::*method)()) {
        return [method](Component& t, const Boxed&) { (static_cast<C&>(t).*method)(); };
    }
    template <class C, class R, class A>
    static Function Make(R (C::*method)(A)) {
        return [method](Component& t, const Boxed& argument) {
            (static_cast<C&>(t).*method)(Convert<std::decay_t<A>>(argument));
        };
    }

private:
    template <class T>
    static T Convert(const Boxed& b) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (auto p = std::get_if<std::string>(&b)) return *p;
            return {};
        } else if constexpr (std::is_same_v<T, bool>) {
            if (auto p = std::get_if<bool>(&b)) return *p;
            if (auto p = std::get_if<int64_t>(&b)) return *p != 0;
            return false;
        } else {
            static_assert(std::is_arithmetic_v<T>, "operations take bool, numbers or strings");
            if (auto p = std::get_if<double>(&b)) return static_cast<T>(*p);
            if (auto p = std::get_if<int64_t>(&b)) return static_cast<T>(*p);
            if (auto p = std::get_if<bool>(&b)) return static_cast<T>(*p);
            return T{};
        }
    }
};

// One designer-set call: an operation by name on a component.
struct OperationCall {
    TW_RECORD(OperationCall)
public:
    Ref<Component> target;
    std::string operation;

    // Reading a file: a target that names a scene object becomes its component with the
    // operation (read alone it would be the object's transform).
    static void AfterRead(OperationCall& call, const Json& json, ReadContext& context);
};

// Runs the calls in order with the event's argument. A call whose target is gone does
// nothing; an unknown operation logs an error naming it and the component; a call
// that throws is logged and the others still run.
void InvokeCalls(const std::vector<OperationCall>& calls, const Boxed& argument = {});

}  // namespace tw

#define TW_REGISTER_OPERATION(Class, Method)                                 \
    namespace {                                                              \
    [[maybe_unused]] const bool tw_operation_##Class##_##Method =            \
        (::tw::Operations::Register(Class::StaticType(), #Method,            \
                                    ::tw::Operations::Make(&Class::Method)), \
         true);                                                              \
    }
