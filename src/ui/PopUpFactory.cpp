/*
 * Turns a popup template into a live popup under a parent entity. Both public Create forms end in
 * CreateOf, which copies the template, looks up the wanted component on the copy, calls FitCanvas
 * and then asks whether the popup refused itself. A failure at one of these steps is logged and
 * gives null, so callers must check the result.
 */
#include "ui/PopUpFactory.h"

#include <string>

#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Template.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

const Entity* PopUpFactory::Load(std::string_view path) {
    const Template* t = Engine::Current().Assets().Load<Template>(std::string(path));
    return t ? t->GetRoot() : nullptr;
}

PopUpBase* PopUpFactory::CreateOf(Entity* parent, const Entity* templateRoot,
                                  std::string_view templateName, const TypeInfo& kind) {
    const std::string name(templateName);
    if (!templateRoot) {
        Log::Error("PopUps: no popup template '" + name + "'");
        return nullptr;
    }
    Entity* copy = EntityExtendetMethods::AddChild(parent, templateRoot);
    Component* found = copy ? copy->GetComponent(kind) : nullptr;
    auto* popup = dynamic_cast<PopUpBase*>(found);
    if (!popup) {
        Log::Error("PopUps: template '" + name + "' has no " + kind.Name() +
                   "; the popup is not shown");
        if (copy) {
            copy->SetActive(false);
            EntityExtendetMethods::Destroy(copy);
        }
        return nullptr;
    }
    popup->FitCanvas();
    if (popup->IsRefused()) {
        Log::Error("PopUps: template '" + name + "' is incomplete; the popup is not shown");
        // IsRefused is asked only after FitCanvas, and by then the copy may already carry a
        // destroy request; the check keeps a second one from being made.
        if (!copy->IsDestroyRequested()) EntityExtendetMethods::Destroy(copy);
        return nullptr;
    }
    return popup;
}

}  // namespace tw
