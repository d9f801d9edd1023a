#pragma once
// Buttons that lead a child out of the game (more games, store pages, web addresses,
// another app) must be hold-to-unlock buttons with UseChildLock on in the shipped scene
// data. The code that sends a button's click out of the game declares it here, and a
// check over every shipped scene and template (tests/childlock) lists each such button
// that is not guarded:
//
//   TW_REGISTER_EXTERNAL_LINK_FIELD(MainMenuPage, MoreGamesButton)
//       a field of a component naming the button (a lockable button, another button
//       component, or its scene object) whose click the component sends out of the game;
//   TW_REGISTER_EXTERNAL_LINK_COMPONENT(UIMoreGamesItem)
//       a component whose own scene object is such a button (it acts on the click of a
//       lockable button beside it);
//   TW_REGISTER_EXTERNAL_LINK_OPERATION(NativeLinks, OpenStore)
//       an operation that leads out; a call list naming it (a Button's onClick, ...)
//       makes the object holding the list such a button, guarded only when the list
//       belongs to a lockable button with the lock on (an engine Button never is).
//
// Guarded: the button's scene object carries a UIButtonLockableBase with UseChildLock
// on (for a field naming a component: that component is one).

#include <string>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace tw {

class Entity;

struct ExternalLinkButton {
    std::string path;    // the button's object path from its root ("Canvas/More")
    std::string reason;  // what makes it lead out ("field ChildLockDemo.WebButton")
    bool guarded = false;
};

class ExternalLinkButtons {
public:
    static void RegisterField(const TypeInfo& owner, std::string field);
    static void RegisterComponent(const TypeInfo& type);
    static void RegisterOperation(const TypeInfo& type, std::string operation);

    // Every button in the tree under `root` (root included) that leads out, in
    // hierarchy order. Works on dormant trees (templates, files read but not placed).
    static std::vector<ExternalLinkButton> Find(const Entity* root);
};

}  // namespace tw

#define TW_REGISTER_EXTERNAL_LINK_FIELD(Class, Field)                                  \
    namespace {                                                                        \
    [[maybe_unused]] const bool tw_external_field_##Class##_##Field =                  \
        (::tw::ExternalLinkButtons::RegisterField(Class::StaticType(), #Field), true); \
    }
#define TW_REGISTER_EXTERNAL_LINK_COMPONENT(Class)                                 \
    namespace {                                                                    \
    [[maybe_unused]] const bool tw_external_component_##Class =                    \
        (::tw::ExternalLinkButtons::RegisterComponent(Class::StaticType()), true); \
    }
#define TW_REGISTER_EXTERNAL_LINK_OPERATION(Class, Method)                                  \
    namespace {                                                                             \
    [[maybe_unused]] const bool tw_external_operation_##Class##_##Method =                  \
        (::tw::ExternalLinkButtons::RegisterOperation(Class::StaticType(), #Method), true); \
    }
