/*
 * Keeps a table of named component functions and runs designer-set calls through it. Registration
 * fills the table per type; Find searches it from a component's own type up through its bases.
 * AfterRead uses Find while a file loads, to turn a scene object into the component meant, and
 * InvokeCalls uses it again at each event.
 */
#include "platform/scene/Operations.h"

#include <exception>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(OperationCall) {
    type.Field("target", &OperationCall::target).Field("operation", &OperationCall::operation);
}

void OperationCall::AfterRead(OperationCall& call, const Json& json, ReadContext& context) {
    // Only ids of this file: a template reference would load its template a second time.
    const auto target = json.find("target");
    if (target == json.end() || !target->is_object() || !target->contains("ref")) return;
    // Resolved as a plain Object, so that an id of a scene object can come back as that object and
    // not as one of its components.
    auto* object =
        dynamic_cast<Entity*>(context.ResolveReference(*target, FieldTraits<Ref<Object>>::Type()));
    if (!object) return;  // a component, taken as it is
    // The first match in component order wins: with two components offering the operation, the
    // second is reachable only by its own id.
    for (Component* c : object->GetComponents<Component>()) {
        if (Operations::Find(c->GetType(), call.operation)) {
            call.target = c;
            return;
        }
    }
    throw FieldError(".target: scene object '" + object->GetName() +
                     "' has no component with the operation '" + call.operation +
                     "'; name the component's id");
}

namespace {

// A function-local static, because TW_REGISTER_OPERATION registers during static initialisation,
// when a global map in this file might not exist yet. std::less<> lets Find search by string_view
// without building a string.
std::map<const TypeInfo*, std::map<std::string, Operations::Function, std::less<>>>& Table() {
    static std::map<const TypeInfo*, std::map<std::string, Operations::Function, std::less<>>>
        table;
    return table;
}

}  // namespace

// Registering the same name on the same type again replaces the earlier function.
void Operations::Register(const TypeInfo& type, std::string name, Function function) {
    Table()[&type][std::move(name)] = std::move(function);
}

const Operations::Function* Operations::Find(const TypeInfo& type, std::string_view name) {
    auto& table = Table();
    // The nearest type wins, so an operation registered on a derived type hides its base's
    // operation of the same name.
    for (const TypeInfo* t = &type; t; t = t->Parent()) {
        auto it = table.find(t);
        if (it == table.end()) continue;
        auto op = it->second.find(name);
        if (op != it->second.end()) return &op->second;
    }
    return nullptr;
}

void InvokeCalls(const std::vector<OperationCall>& calls, const Boxed& argument) {
    // Calls may change the list's owner; run over a copy.
    const std::vector<OperationCall> copy = calls;
    for (const OperationCall& call : copy) {
        // Fetched just before its own call, so a target destroyed by an earlier call in the list
        // is skipped.
        Component* target = call.target.Get();
        if (!target) continue;
        const Operations::Function* f = Operations::Find(target->GetType(), call.operation);
        if (!f) {
            Log::Error("No operation '" + call.operation + "' on " + target->GetType().Name() +
                           " of '" + target->GetName() +
                           "'; register it with TW_REGISTER_OPERATION",
                       target);
            continue;
        }
        try {
            (*f)(*target, argument);
        } catch (const std::exception& e) {
            Log::Error("Operation " + call.operation + " of " + target->GetType().Name() +
                           " failed: " + e.what(),
                       target);
        }
    }
}

}  // namespace tw
