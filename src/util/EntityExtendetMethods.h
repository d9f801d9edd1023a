#pragma once
// Helpers on scene objects: a child made from a template with a clean local transform,
// destruction that detaches first, removing children.

#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"

namespace tw {

class Template;

class EntityExtendetMethods {
public:
    // Instantiates `templateObject`; with a parent, attaches the copy to it (keeping its
    // world position when worldPositionStays), then zeroes its local position, resets
    // rotation and scale and gives it the parent's layer. Returns the copy (unparented
    // when there is no parent), none when there is no template.
    static Entity* AddChild(Entity* parent, const Entity* templateObject, bool worldPositionStays = false);
    static Entity* AddChild(Entity* parent, const Template* templateAsset, bool worldPositionStays = false);

    // The same for a component of a template: returns the copy's counterpart.
    template <class T>
    static T* AddChildByComponent(Entity* parent, const T* templateComponent, bool worldPositionStays = false) {
        if (!templateComponent) return nullptr;
        auto* copy = static_cast<T*>(InstantiateComponent(templateComponent, nullptr, false));
        if (copy) Place(parent, copy->GetEntity(), worldPositionStays);
        return copy;
    }

    // None: nothing. Without a running engine: at once. Otherwise a scene object is first
    // detached from its parent (so loops over children end), then destroyed at the end of
    // the frame.
    static void Destroy(Object* object);
    // Destroys every child, first to last.
    static void RemoveAllChild(Entity* object);
    // Destroys `child` if it is a direct child of `root`.
    static void Remove(Entity* root, Entity* child);

private:
    static void Place(Entity* parent, Entity* copy, bool worldPositionStays);
};

}  // namespace tw
