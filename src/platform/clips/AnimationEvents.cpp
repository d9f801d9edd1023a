/*
 * Keeps one table, shared by the whole process, from a type and a name to a callable. Register
 * fills it, and Send reads it through Find for each component that is still alive and enabled when
 * its turn comes. The table has no lock, so registering must not overlap with a lookup on another
 * thread.
 */
#include "platform/clips/AnimationEvents.h"

#include <exception>
#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"

namespace tw {

namespace {

using Table =
    std::map<std::pair<const TypeInfo*, std::string>, AnimationEvents::Operation, std::less<>>;

Table& Operations() {
    // Built on first use, so static initialisers in other source files can register in whatever
    // order they run.
    static Table table;
    return table;
}

}  // namespace

void AnimationEvents::Register(const TypeInfo& type, std::string name, Operation operation) {
    // Registering the same type and name again replaces the earlier operation.
    Operations()[{&type, std::move(name)}] = std::move(operation);
}

const AnimationEvents::Operation* AnimationEvents::Find(const TypeInfo& type,
                                                        std::string_view name) {
    const Table& table = Operations();
    // Climbs from the exact type, so a derived type's own entry hides its base's.
    for (const TypeInfo* t = &type; t; t = t->Parent()) {
        auto it = table.find(std::make_pair(t, std::string(name)));
        if (it != table.end()) return &it->second;
    }
    return nullptr;
}

int AnimationEvents::Send(Entity& entity, const AnimationEventArgs& event) {
    // Operations may add or remove components: walk a snapshot.
    std::vector<Ref<Component>> receivers;
    for (size_t i = 0; i < entity.ComponentCount(); ++i) {
        Component* c = entity.GetComponentAt(i);
        if (c && !c->IsDead()) receivers.emplace_back(c);
    }
    int called = 0;
    for (const Ref<Component>& ref : receivers) {
        // An earlier operation may have destroyed or disabled this component since the snapshot
        // was taken.
        Component* c = ref.Get();
        if (!c || !c->IsEnabled()) continue;
        const Operation* op = Find(c->GetType(), event.function);
        if (!op) continue;
        // Counted before the call, so an operation that throws is included.
        ++called;
        try {
            (*op)(*c, event);
        } catch (const std::exception& e) {
            Log::Error("Animation event '" + event.function + "' of " + c->GetType().Name() +
                           " failed: " + e.what(),
                       c);
        }
    }
    return called;
}

}  // namespace tw
