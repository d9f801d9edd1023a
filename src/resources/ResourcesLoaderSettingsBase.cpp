/*
 * Fills the picture slots listed in the component's data and empties them again. LoadAssets and
 * UnloadAssets each walk the materials first and the images second, between a started and a
 * finished event. LoadTexture leaves its result in the entry's LoadedTexture; the slots are filled
 * from there, and the reset passes hand that same texture back to the loader. OnCreate has to
 * build the accessor table before the first load, since FillSlot sends a component whose type is
 * not in the table through reflection.
 */
#include "resources/ResourcesLoaderSettingsBase.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "resources/ReflectionLoader.h"
#include "resources/ResourcesLoaders.h"

namespace tw {

// Only the designer data is registered; the events, the accessor table and the two private flags
// are runtime state.
TW_REGISTER_TYPE(ResourcesLoaderSettingsBase) {
    type.Field("DetectedImages", &ResourcesLoaderSettingsBase::DetectedImages);
    type.Field("ImagesToLoad", &ResourcesLoaderSettingsBase::ImagesToLoad);
    type.Field("DetectedMaterials", &ResourcesLoaderSettingsBase::DetectedMaterials);
    type.Field("MaterialsToLoad", &ResourcesLoaderSettingsBase::MaterialsToLoad);
    type.Field("LoadOnEnable", &ResourcesLoaderSettingsBase::LoadOnEnable);
    type.Field("UnloadOnDisable", &ResourcesLoaderSettingsBase::UnloadOnDisable);
    type.Field("UnloadOnNavigateFromCompleted",
               &ResourcesLoaderSettingsBase::UnloadOnNavigateFromCompleted);
}

ResourcesLoaderSettingsBase::ResourcesLoaderSettingsBase() = default;
ResourcesLoaderSettingsBase::~ResourcesLoaderSettingsBase() = default;

// The four hooks are virtual and raise the event themselves, so an override that does not call the
// base version silences the event for its listeners.
void ResourcesLoaderSettingsBase::OnLoadStarted() {
    LoadStarted.Invoke();
}
void ResourcesLoaderSettingsBase::OnLoadFinished() {
    LoadFinished.Invoke();
}
void ResourcesLoaderSettingsBase::OnUnloadStarted() {
    UnloadStarted.Invoke();
}
void ResourcesLoaderSettingsBase::OnUnloadFinished() {
    UnloadFinished.Invoke();
}

namespace {

// C needs a sprite member that has Get() and can be assigned a Sprite pointer. The casts to C are
// unchecked, so an accessor may only be given a component of the type it is registered under.
template <class C>
AccessResources SpriteAccessor() {
    AccessResources a;
    a.Type = &Sprite::StaticType();
    a.GetResources = [](Component* c) -> Object* { return static_cast<C*>(c)->sprite.Get(); };
    a.SetResources = [](Component* c, Object* value) {
        // The dynamic_cast turns null, or an object that is no Sprite, into null; ResetImages
        // relies on this to empty the slot.
        static_cast<C*>(c)->sprite = dynamic_cast<Sprite*>(value);
    };
    return a;
}

}  // namespace

void ResourcesLoaderSettingsBase::InitComponentsWithoutReflection() {
    // The table is rebuilt from nothing, so an override must call this version first and add its
    // own kinds afterwards, or they are lost.
    ComponentsWithoutReflection.clear();
    ComponentsWithoutReflection[&SpriteRenderer::StaticType()] = {SpriteAccessor<SpriteRenderer>()};
    ComponentsWithoutReflection[&UIImage::StaticType()] = {SpriteAccessor<UIImage>()};
}

void ResourcesLoaderSettingsBase::OnCreate() {
    InitComponentsWithoutReflection();
}

void ResourcesLoaderSettingsBase::OnEnable() {
    if (LoadOnEnable) LoadAssets();
}

void ResourcesLoaderSettingsBase::OnDisable() {
    // loaded_ is not consulted: disabling a binding that never loaded still empties its slots.
    if (UnloadOnDisable && !removing_) UnloadAssets();
}

ResourcesLoaderBase& ResourcesLoaderSettingsBase::Loader() {
    // Looked up on each call and not cached, so a load and its later unload each use the loader
    // current at that moment.
    return CurrentResourcesLoader();
}

void ResourcesLoaderSettingsBase::LoadAssets() {
    OnLoadStarted();
    LoadMaterials();
    LoadImages();
    // Set before the finished event, so its listeners already see IsLoaded() as true. It becomes
    // true even when some pictures were missing.
    loaded_ = true;
    OnLoadFinished();
}

void ResourcesLoaderSettingsBase::UnloadAssets() {
    OnUnloadStarted();
    ResetMaterials();
    ResetImages();
    loaded_ = false;
    OnUnloadFinished();
}

// Both callers ignore the result and go on with asset.LoadedTexture, which is null after either
// kind of failure: a loader that throws, or one that returns nothing.
bool ResourcesLoaderSettingsBase::LoadTexture(AssetToLoad& asset) {
    try {
        // A picture at the top of the resources ("a.png" gives "/a") is asked for as "a":
        // resource paths are relative, and every strategy refuses or misses "/a".
        std::string path = asset.PathWithoutExtension();
        if (path.front() == '/') path.erase(0, 1);
        asset.LoadedTexture = Loader().Load<Texture>(path);
    } catch (const std::exception& e) {
        // The strategies that throw for a missing picture would otherwise end the pass
        // and leave every later picture of the page out.
        asset.LoadedTexture = nullptr;
        Log::Warning("Resource binding: picture " + asset.Path + ": " + e.what() +
                         "; its slots are left empty.",
                     this);
        return false;
    }
    if (!asset.LoadedTexture) {
        Log::Warning("Resource binding: picture " + asset.Path + " not found; its slots get none.",
                     this);
    }
    return asset.LoadedTexture.Get() != nullptr;
}

void ResourcesLoaderSettingsBase::LoadMaterials() {
    for (AssetToLoad& asset : MaterialsToLoad) {
        // An entry without a path is skipped whole, so its materials keep the texture they have.
        // An entry without materials is still loaded, unlike in LoadImages; ResetMaterials uses
        // the same test, so its texture is handed back too.
        if (asset.Path.empty()) continue;
        LoadTexture(asset);
        for (const ObjectToAttach& o : asset.ObjectsToLoading) {
            if (Material* material = o.Material.Get())
                material->mainTexture = asset.LoadedTexture;
            else
                Log::Error("Missing material! " + asset.Path, this);
        }
    }
}

void ResourcesLoaderSettingsBase::FillSlot(const ObjectToAttach& o, const AssetToLoad& asset) {
    Component* component = o.Component.Get();
    // A null component and an unregistered type both give end(), and so both take the reflection
    // route.
    const auto kind = component ? ComponentsWithoutReflection.find(&component->GetType())
                                : ComponentsWithoutReflection.end();
    if (kind == ComponentsWithoutReflection.end()) {
        ReflectionLoader::SetImageWithReflection(o, asset, Loader());
        return;
    }
    // A kind may have several accessors. Type decides what each one gets: the whole texture, or
    // the sprite named by the slot. An accessor of another type is left alone here.
    for (const AccessResources& access : kind->second) {
        if (access.Type == &Texture::StaticType()) {
            access.SetResources(component, asset.LoadedTexture.Get());
        } else if (access.Type == &Sprite::StaticType()) {
            access.SetResources(component, ReflectionLoader::FindSprite(
                                               Loader(), asset, o.SpriteName, o.Describe()));
        }
    }
}

void ResourcesLoaderSettingsBase::LoadImages() {
    for (AssetToLoad& asset : ImagesToLoad) {
        // A picture without slots is not loaded at all. ResetImages must keep the same test, so
        // that it releases just the entries this pass loads.
        if (asset.Path.empty() || asset.ObjectsToLoading.empty()) continue;
        // Without a picture the slots are still set: to none, nothing stale stays.
        LoadTexture(asset);
        for (const ObjectToAttach& o : asset.ObjectsToLoading)
            FillSlot(o, asset);
    }
}

void ResourcesLoaderSettingsBase::ResetImages() {
    for (AssetToLoad& asset : ImagesToLoad) {
        if (asset.Path.empty() || asset.ObjectsToLoading.empty()) continue;
        for (const ObjectToAttach& o : asset.ObjectsToLoading) {
            Component* component = o.Component.Get();
            // The same choice as in FillSlot, so a slot is emptied by the route that filled it.
            const auto kind = component ? ComponentsWithoutReflection.find(&component->GetType())
                                        : ComponentsWithoutReflection.end();
            if (kind == ComponentsWithoutReflection.end()) {
                ReflectionLoader::ResetImageWithReflection(o);
                continue;
            }
            for (const AccessResources& access : kind->second)
                access.SetResources(component, nullptr);
        }
        // The slots are already empty here. The raw pointer is kept while the entry drops its own
        // reference, so neither still points at the texture when the loader is told to unload it.
        // The pointer is null if the picture was never found.
        Texture* texture = asset.LoadedTexture.Get();
        asset.LoadedTexture = nullptr;
        Loader().Unload(texture);
    }
    // The detected lists are not loaded by this class, so nothing is handed to the loader for
    // them.
    for (AssetToLoad& asset : DetectedImages)
        asset.LoadedTexture = nullptr;
}

void ResourcesLoaderSettingsBase::ResetMaterials() {
    for (AssetToLoad& asset : MaterialsToLoad) {
        if (asset.Path.empty()) continue;
        for (const ObjectToAttach& o : asset.ObjectsToLoading) {
            if (Material* material = o.Material.Get())
                material->mainTexture = nullptr;
            else
                Log::Error("Missing material! " + asset.Path, this);
        }
        Texture* texture = asset.LoadedTexture.Get();
        asset.LoadedTexture = nullptr;
        Loader().Unload(texture);
    }
    for (AssetToLoad& asset : DetectedMaterials)
        asset.LoadedTexture = nullptr;
}

std::string ResourcesLoaderSettingsBase::GetLoadUnloadRules() const {
    std::string rules;
    for (const auto* list : {&MaterialsToLoad, &ImagesToLoad}) {
        for (const AssetToLoad& asset : *list) {
            // A Path of "ui/a.png" adds "\nAssets/Resources/ui/a.png" and then
            // "\nAssets/Resources/ui/a.png.meta". Pictures listed twice appear twice.
            rules += "\n" + std::string(PathToResources) + asset.Path;
            rules += "\n" + std::string(PathToResources) + asset.Path + ".meta";
        }
    }
    return rules;
}

void ResourcesLoaderSettingsBase::RemoveSafely() {
    LoadAssets();
    // Destroying disables; the pictures are meant to stay where they are.
    removing_ = true;
    // OnDisable reads removing_ during this call, so the flag has to be set first. Nothing may
    // touch the object afterwards.
    DestroyImmediate(this);
}

}  // namespace tw
