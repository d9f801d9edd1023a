/*
 * Copies a designer's hint template, together with its container, under the factory's object and
 * returns the hint inside the copy.
 */
#include "ui/HandHintFactory.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(HandHintFactory) {
    type.Field("HintsTemplates", &HandHintFactory::HintsTemplates);
}

HandHintBase* HandHintFactory::CreateHint(const TypeInfo& kind) {
    for (const Ref<HandHintBase>& entry : HintsTemplates) {
        const HandHintBase* hint = entry.Get();
        // Types are compared exactly, so a template of a derived kind does not serve a request for
        // its base. Empty entries are skipped.
        if (!hint || &hint->GetType() != &kind) continue;
        // The container is copied rather than the hint alone, because a hint moves its parent.
        Entity* container = hint->GetEntity()->GetParent();
        if (!container) container = hint->GetEntity();
        Entity* copy = Instantiate(container, nullptr, false);
        Transform* t = copy->GetTransform();
        t->SetParent(GetTransform(), true);
        // Set after SetParent, so that reparenting cannot alter the final scale and position.
        t->SetLocalScale({1, 1, 1});
        t->SetLocalPosition({0, 0, 0});
        for (HandHintBase* found : copy->GetComponentsInChildren<HandHintBase>(true)) {
            if (&found->GetType() == &kind) return found;
        }
        return nullptr;
    }
    Log::Warning(GetEntity()->GetName() + ": HandHintFactory has no hint template of kind " +
                     std::string(kind.Name()),
                 this);
    return nullptr;
}

}  // namespace tw
