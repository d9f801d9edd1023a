/*
 * Makes copies of templates under a parent, and removes scene objects so that the parent's child
 * list shrinks at once. Both AddChild overloads lead to Place, which resets the copy's local
 * transform. RemoveAllChild and Remove go through Destroy, and its detaching is what lets the loop
 * over children finish.
 */
#include "util/EntityExtendetMethods.h"

#include "platform/system/AppServices.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace tw {

void EntityExtendetMethods::Place(Entity* parent, Entity* copy, bool worldPositionStays) {
    if (!parent || !copy) return;
    Transform* t = copy->GetTransform();
    // Parent first: the local values set below are then relative to it, so the copy lands on the
    // parent's origin whatever the template held.
    t->SetParent(parent->GetTransform(), worldPositionStays);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(Quaternion::Identity());
    t->SetLocalScale({1, 1, 1});
    copy->SetLayer(parent->GetLayer());
}

Entity* EntityExtendetMethods::AddChild(Entity* parent, const Entity* templateObject, bool worldPositionStays) {
    if (!templateObject) return nullptr;
    Entity* copy = Instantiate(templateObject);
    Place(parent, copy, worldPositionStays);
    return copy;
}

Entity* EntityExtendetMethods::AddChild(Entity* parent, const Template* templateAsset, bool worldPositionStays) {
    return templateAsset ? AddChild(parent, templateAsset->GetRoot(), worldPositionStays) : nullptr;
}

void EntityExtendetMethods::Destroy(Object* object) {
    if (!object) return;
    Engine* engine = Engine::CurrentOrNull();
    // An engine that is not playing destroys at once; with no engine the call just returns.
    if (!engine || !engine->App().IsPlaying()) {
        if (engine) engine->DestroyImmediate(object);
        return;
    }
    if (auto* e = dynamic_cast<Entity*>(object)) {
        if (e->GetParent()) e->GetTransform()->SetParent(nullptr, true);
    }
    engine->Destroy(object);
}

void EntityExtendetMethods::RemoveAllChild(Entity* object) {
    if (!object) return;
    while (object->ChildCount() > 0) {
        size_t before = object->ChildCount();
        // Index 0 each time, because detaching moves the remaining children down.
        Destroy(object->GetChild(0));
        if (object->ChildCount() >= before) break;  // could not detach: avoid spinning
    }
}

void EntityExtendetMethods::Remove(Entity* root, Entity* child) {
    if (!root || !child) return;
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        if (root->GetChild(i) == child) {
            Destroy(child);
            // Stops here, since the list being indexed has just changed.
            return;
        }
    }
}

}  // namespace tw
