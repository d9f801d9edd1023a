#pragma once
// Copies of scene-object trees.
//
// Instantiate copies a whole tree (a live scene object or a template's root): every
// component with its designer-set fields; run-time fields start at their defaults.
// References that point inside the copied tree are redirected to the copies;
// references outside it are kept. The copy keeps the original's names. With a parent
// the copy becomes its last child; worldPositionStays keeps the original's world
// position, rotation and scale, otherwise its local values are kept. Without a parent
// the copy is a new root of the active scene. OnCreate and OnEnable of the copy run
// before Instantiate returns, in hierarchy order, if the copy is active.
// Cost: linear in objects, components and fields of the tree.

#include <memory>
#include <type_traits>
#include <unordered_map>

namespace tw {

class Component;
class Entity;
class Object;
class Template;

Entity* Instantiate(const Entity* original, Entity* parent = nullptr,
                    bool worldPositionStays = false);
Entity* Instantiate(const Template* original, Entity* parent = nullptr,
                    bool worldPositionStays = false);
Component* InstantiateComponent(const Component* original, Entity* parent = nullptr,
                                bool worldPositionStays = false);
// The copy of `original`'s scene object, returning the copy of `original` itself.
template <class T>
T* Instantiate(const T* original, Entity* parent = nullptr,
               bool worldPositionStays = false) requires(!std::is_same_v<T, Entity> &&
                                                         !std::is_same_v<T, Template>) {
    return static_cast<T*>(InstantiateComponent(original, parent, worldPositionStays));
}

// A dormant copy outside every scene (loaders build nested templates with it).
// `map` receives original -> copy for every object and component copied.
std::unique_ptr<Entity> CloneDetached(const Entity* original,
                                      std::unordered_map<const Object*, Object*>* map = nullptr);

}  // namespace tw
