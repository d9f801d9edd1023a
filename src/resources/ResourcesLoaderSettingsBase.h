#pragma once
// Resource binding: a page keeps its large pictures out of memory while it is not
// shown. Its scene objects leave their picture slots empty and this component, on the
// page's root, lists which picture goes into which slot (designer data):
//   MaterialsToLoad  a texture into materials' main texture
//   ImagesToLoad     a texture, or one named sprite of its sheet, into a component:
//                    sprite renderers and UI images through fixed accessors
//                    (ComponentsWithoutReflection, exact type), any other component
//                    through the field named by the slot (ReflectionLoader)
// Pictures come through the entry's resource loader (EntryPointBase::ResourcesLoader;
// the built-in resources when no entry has made one), by Path without its extension;
// sprites through its ExtractSprites(Path, texture).
//
// When: with LoadOnEnable (default) LoadAssets() runs each time the component is
// enabled on an active object, so as the page's scene comes in; with UnloadOnDisable
// (default) UnloadAssets() runs when it is disabled or destroyed, so as the page's
// scene goes. With either switched off the page's navigation drives it instead
// (NavigationControl: navigated to loads; navigated from, or its completion with
// UnloadOnNavigateFromCompleted, unloads).
//
// Order: materials, then images, both ways. Loading again without unloading overwrites
// LoadedTexture without releasing the previous one.
//
// A Path without a directory ("a.png") names the picture at the top of the resources.
//
// Bad data never stops the page from showing: a picture the loader cannot find (none,
// or the loader's "Incorrect asset name:" error) leaves its slots empty with a warning
// naming it and the other pictures still load; a missing material is the error
// "Missing material! " + Path; a missing field, a field of another type or a sprite
// name not in the sheet is a warning naming the slot (see ReflectionLoader.h).
//
// Cost: one loader Load per picture, one ExtractSprites per sprite slot (a lookup in the
// already loaded sheet for the built-in strategy). Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Multicast.h"
#include "platform/scene/Component.h"
#include "resources/AccessResources.h"
#include "resources/AssetToLoad.h"

namespace tw {

class ResourcesLoaderBase;

class ResourcesLoaderSettingsBase : public Component {
    TW_OBJECT(ResourcesLoaderSettingsBase, Component)
public:
    ~ResourcesLoaderSettingsBase() override;

    // Only cleared of their textures on unload.
    std::vector<AssetToLoad> DetectedImages;
    std::vector<AssetToLoad> ImagesToLoad;
    std::vector<AssetToLoad> DetectedMaterials;
    std::vector<AssetToLoad> MaterialsToLoad;
    bool LoadOnEnable = true;
    bool UnloadOnDisable = true;
    bool UnloadOnNavigateFromCompleted = false;

    static constexpr std::string_view PathToResources = "Assets/Resources/";

    Event<> LoadStarted;
    Event<> LoadFinished;
    Event<> UnloadStarted;
    Event<> UnloadFinished;

    // LoadStarted, materials, images, LoadFinished.
    void LoadAssets();
    // UnloadStarted, materials cleared, images cleared, each picture handed back to the
    // loader, UnloadFinished.
    void UnloadAssets();
    // The project files the binding loads, for the content pipeline: per picture of
    // MaterialsToLoad then ImagesToLoad, "\nAssets/Resources/" + Path and the same + ".meta".
    std::string GetLoadUnloadRules() const;
    // Loads, then destroys this component at once: the pictures stay in their slots.
    void RemoveSafely();
    // Whether LoadAssets ran since the last UnloadAssets: code that drives the binding
    // itself (a popup shown and hidden by its page) loads only when this is false, as a
    // second load would keep the first pictures counted.
    bool IsLoaded() const { return loaded_; }

protected:
    ResourcesLoaderSettingsBase();

    virtual void OnLoadStarted();
    virtual void OnLoadFinished();
    virtual void OnUnloadStarted();
    virtual void OnUnloadFinished();
    // Registers the fixed accessors (sprite renderer, UI image: their sprite); subclasses
    // may add kinds.
    virtual void InitComponentsWithoutReflection();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    std::map<const TypeInfo*, std::vector<AccessResources>> ComponentsWithoutReflection;

private:
    ResourcesLoaderBase& Loader();
    void LoadMaterials();
    void LoadImages();
    void ResetMaterials();
    void ResetImages();
    // Loads asset.LoadedTexture; false (with a message naming the picture) when there is none.
    bool LoadTexture(AssetToLoad& asset);
    void FillSlot(const ObjectToAttach& o, const AssetToLoad& asset);

    bool removing_ = false;
    bool loaded_ = false;
};

}  // namespace tw
