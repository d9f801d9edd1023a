/*
 * Lists the places in an object tree that match a registry of component types, reference fields
 * and operations. The Register functions fill the registry, and Find then walks the tree and
 * checks each component against all three lists. Each match is reported with an object path, the
 * reason it matched and whether a child lock guards it. Only what was registered before Find runs
 * can be found.
 */
#include "childlock/ExternalLinkButtons.h"

#include <functional>
#include <utility>

#include "childlock/UIButtonLockableBase.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Operations.h"

namespace tw {

namespace {

// Keeps the addresses of the type infos, so a registered TypeInfo must outlive every later Find.
struct Registry {
    std::vector<std::pair<const TypeInfo*, std::string>> fields;
    std::vector<const TypeInfo*> components;
    std::vector<std::pair<const TypeInfo*, std::string>> operations;
};

// Filled by static initialisers of other files: made on first use.
Registry& Entries() {
    static Registry registry;
    return registry;
}

bool GuardedObject(const Entity* e) {
    if (!e) return false;
    // One button with UseChildLock set is enough to guard the object.
    for (const UIButtonLockableBase* b : e->GetComponents<UIButtonLockableBase>()) {
        if (b->UseChildLock) return true;
    }
    return false;
}

// The button a reference names: a component stands for itself, a scene object for its
// lockable button if it has one.
bool GuardedTarget(const Object* target) {
    // Tested before the general component case below, which would otherwise report a lockable
    // button as unguarded.
    if (const auto* lockable = dynamic_cast<const UIButtonLockableBase*>(target))
        return lockable->UseChildLock;
    if (dynamic_cast<const Component*>(target)) return false;
    return GuardedObject(dynamic_cast<const Entity*>(target));
}

const Entity* ObjectOf(const Object* target) {
    if (const auto* c = dynamic_cast<const Component*>(target)) return c->GetEntity();
    return dynamic_cast<const Entity*>(target);
}

std::string PathOf(const Entity* e, const Entity* root) {
    std::string path = e ? e->GetName() : "<none>";
    // Puts parent names in front until root has been added: Link under Menu under the root Page
    // gives "Page/Menu/Link". An object outside root gets its path from its topmost ancestor.
    for (const Entity* p = e ? e->GetParent() : nullptr; p; p = p->GetParent()) {
        path = p->GetName() + "/" + path;
        if (p == root) break;
    }
    return path;
}

bool IsLeavingCall(const OperationCall& call) {
    const Component* target = call.target.Get();
    if (!target) return false;
    for (const auto& [type, operation] : Entries().operations) {
        // The operation name must match exactly, while the target may be of the registered type or
        // one derived from it.
        if (operation == call.operation && target->GetType().IsA(*type)) return true;
    }
    return false;
}

// Visits a parent before its children, in child order. The entity must not be null; Find checks
// the root.
void Visit(const Entity* e, const std::function<void(const Entity*)>& f) {
    f(e);
    for (size_t i = 0; i < e->ChildCount(); ++i)
        Visit(e->GetChild(i), f);
}

}  // namespace

void ExternalLinkButtons::RegisterField(const TypeInfo& owner, std::string field) {
    Entries().fields.emplace_back(&owner, std::move(field));
}

void ExternalLinkButtons::RegisterComponent(const TypeInfo& type) {
    Entries().components.push_back(&type);
}

void ExternalLinkButtons::RegisterOperation(const TypeInfo& type, std::string operation) {
    Entries().operations.emplace_back(&type, std::move(operation));
}

std::vector<ExternalLinkButton> ExternalLinkButtons::Find(const Entity* root) {
    std::vector<ExternalLinkButton> found;
    if (!root) return found;
    const Registry& registry = Entries();
    Visit(root, [&](const Entity* e) {
        for (size_t i = 0; i < e->ComponentCount(); ++i) {
            Component* c = e->GetComponentAt(i);
            const TypeInfo& type = c->GetType();
            for (const TypeInfo* leaving : registry.components) {
                // Matches derived types too, so a component that fits two registered types is
                // reported twice.
                if (type.IsA(*leaving))
                    found.push_back(
                        {PathOf(e, root), "component " + type.Name(), GuardedObject(e)});
            }
            for (const auto& [owner, fieldName] : registry.fields) {
                if (!type.IsA(*owner)) continue;
                const FieldInfo* field = type.FindField(fieldName);
                if (!field) continue;
                const std::string reason = "field " + type.Name() + "." + fieldName;
                // Reports the objects the field refers to, not the component that holds it: path
                // and guard are the target's. A field with several references can add several
                // entries.
                field->Codec().visitRefs(field->Address(c), [&](const Object* target) {
                    if (target)
                        found.push_back(
                            {PathOf(ObjectOf(target), root), reason, GuardedTarget(target)});
                });
            }
            for (const FieldInfo* field : type.AllFields()) {
                // The exact type check is what makes the typed Get below valid.
                if (field->Type().cppType != std::type_index(typeid(std::vector<OperationCall>)))
                    continue;
                for (const OperationCall& call : field->Get<std::vector<OperationCall>>(c)) {
                    if (!IsLeavingCall(call)) continue;
                    // Here path and guard belong to the component that makes the call, since that
                    // is where it is triggered; the call's target appears only in the reason.
                    found.push_back({PathOf(e, root),
                                     type.Name() + "." + field->Name() + " calls " +
                                         call.target->GetType().Name() + "." + call.operation,
                                     GuardedTarget(c)});
                }
            }
        }
    });
    return found;
}

}  // namespace tw
