/*
 * Serves resources straight from the engine's asset store and keeps no state of its own. The two
 * static helpers do the loading and the sheet lookup, and the other strategies call them for their
 * built-in part.
 */
#include "resources/ResourcesLoaderDefault.h"

#include "platform/assets/AssetStore.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"

namespace tw {

Asset* ResourcesLoaderDefault::LoadBuiltIn(std::string_view path, const TypeInfo& type) {
    return Engine::Current().Assets().Load(path, type);
}

std::vector<Ref<Sprite>> ResourcesLoaderDefault::BuiltInSheet(std::string_view path) {
    // "Images/Menu/atlas.png" gives "Images/Menu/atlas", while "atlas.png" gives "/atlas" and
    // needs its slash removed to be a path within the resources.
    std::string key = SheetKey(path);
    // A path without a directory gives "/name": the sheet at the top of the resources.
    if (!key.empty() && key.front() == '/') key.erase(0, 1);
    AssetStore& store = Engine::Current().Assets();
    // A texture already in the store is used as it is, and Load is called only when there is none.
    // The cast relies on the lookup having asked for the Texture type.
    auto* texture = static_cast<Texture*>(store.FindLoaded(key, Texture::StaticType()));
    if (!texture) texture = store.Load<Texture>(key);
    if (!texture) return {};
    std::vector<Ref<Sprite>> sprites;
    for (Sprite* sprite : texture->GetSprites())
        sprites.emplace_back(sprite);
    return sprites;
}

Asset* ResourcesLoaderDefault::Load(std::string_view path, const TypeInfo& type) {
    return LoadBuiltIn(path, type);
}

void ResourcesLoaderDefault::Unload(Object* T) {
    if (!T) return;
    // Scene objects are not the store's to release, so they are destroyed, whereas assets go back
    // to the store. An object that is neither is left alone, and null is ignored.
    if (dynamic_cast<Entity*>(T) || dynamic_cast<Component*>(T)) {
        Destroy(T);
    } else if (auto* asset = dynamic_cast<Asset*>(T)) {
        Engine::Current().Assets().Unload(asset);
    }
}

std::vector<Ref<Sprite>> ResourcesLoaderDefault::ExtractSprites(std::string_view path, Texture*) {
    return BuiltInSheet(path);
}

void ResourcesLoaderDefault::SetNavigationController(std::shared_ptr<NavigationControllerBase>) {}

}  // namespace tw
