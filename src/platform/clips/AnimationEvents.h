#pragma once
// Animation events: named operations that clips call at set times on the components of
// the object that plays them (a ClipAnimation's or an Animator's object).
//
// Each component type registers the operations it offers, usually from a static
// initialiser in its source file:
//
//     const bool registered = [] {
//         AnimationEvents::Register("Appeared", &TapHandHint::Appeared);
//         AnimationEvents::Register("Step", &Walker::Step);  // void Step(int) takes "int"
//         return true;
//     }();
//
// An operation takes nothing, an int, a float, a string or the whole AnimationEventArgs.
// Operations registered on a base type serve its derived types (a virtual member is
// called on the derived override); a derived type may register the same name again.

#include <functional>
#include <string>
#include <string_view>

namespace tw {

class Component;
class Entity;
class TypeInfo;

struct AnimationEventArgs {
    std::string function;  // the operation's name
    float time = 0;        // in the clip, seconds
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

class AnimationEvents {
public:
    using Operation = std::function<void(Component&, const AnimationEventArgs&)>;

    static void Register(const TypeInfo& type, std::string name, Operation operation);
    template <class C>
    static void Register(std::string name, void (C::*method)()) {
        Register(
            C::StaticType(), std::move(name),
            [method](Component& c, const AnimationEventArgs&) { (static_cast<C&>(c).*method)(); });
    }
    template <class C>
    static void Register(std::string name, void (C::*method)(int)) {
        Register(C::StaticType(), std::move(name),
                 [method](Component& c, const AnimationEventArgs& a) {
                     (static_cast<C&>(c).*method)(a.intParameter);
                 });
    }
    template <class C>
    static void Register(std::string name, void (C::*method)(float)) {
        Register(C::StaticType(), std::move(name),
                 [method](Component& c, const AnimationEventArgs& a) {
                     (static_cast<C&>(c).*method)(a.floatParameter);
                 });
    }
    template <class C>
    static void Register(std::string name, void (C::*method)(const std::string&)) {
        Register(C::StaticType(), std::move(name),
                 [method](Component& c, const AnimationEventArgs& a) {
                     (static_cast<C&>(c).*method)(a.stringParameter);
                 });
    }
    template <class C>
    static void Register(std::string name, void (C::*method)(const AnimationEventArgs&)) {
        Register(C::StaticType(), std::move(name),
                 [method](Component& c, const AnimationEventArgs& a) {
                     (static_cast<C&>(c).*method)(a);
                 });
    }

    // The operation `name` of `type` or of its nearest base type that has one.
    static const Operation* Find(const TypeInfo& type, std::string_view name);

    // Calls the event's operation on every enabled component of `entity` whose type has
    // it, in component order. Returns how many were called; an operation that throws is
    // logged and the others still run.
    static int Send(Entity& entity, const AnimationEventArgs& event);
};

}  // namespace tw
