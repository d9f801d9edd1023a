/*
 * Loads single textures by one of two routes and undoes either through UnloadAsset. The entry's
 * load type picks the route. Textures decoded from raw bytes are recorded in a shared static list,
 * and being in that list is what later tells UnloadAsset to destroy a texture instead of passing
 * it to the asset store.
 */
#include "resources/ResourcesWrapper.h"

#include <algorithm>

#include "app/EntryPointBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/Engine.h"
#include "platform/display/Image.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "resources/RawBytes.h"
#include "resources/ResourcesLoaderBase.h"

namespace tw {

TW_REGISTER_TYPE(ResourcesWrapper) {}

std::vector<Ref<Texture>>& ResourcesWrapper::_texturesFromBytes() {
    static std::vector<Ref<Texture>> textures;
    return textures;
}

Texture* ResourcesWrapper::Load(std::string_view path, TextureFormat textureFormat,
                                FilterMode filterMode) {
    const EntryPointBase* entry = EntryPointBase::Current.Get();
    if (entry && entry->LoadType == ResourcesLoadType::Bytes)
        return LoadBytes(path, textureFormat, filterMode);
    return Engine::Current().Assets().Load<Texture>(path);
}

Texture* ResourcesWrapper::LoadBytes(std::string_view path, TextureFormat textureFormat,
                                     FilterMode filterMode) {
    std::optional<RawBytes> raw = ReadRawBytes(path);
    // The exact path has priority; "ui/a" is tried as it stands and then as "ui/a.png".
    if (!raw) raw = ReadRawBytes(std::string(path) + ".png");
    if (!raw) return nullptr;
    Image image;
    std::string why;
    if (!DecodeImage(raw->bytes.data(), raw->bytes.size(), image, why)) {
        Log::Error("ResourcesWrapper: " + raw->file + " is not a picture (" + why + ")");
        return nullptr;
    }
    // Created only after decoding succeeded, so a bad file leaves no texture behind. The 2 by 2
    // size is a placeholder until SetImage hands over the decoded picture.
    Texture* texture = Texture::Create(2, 2, ResourcesLoaderBase::FileNameWithoutExtension(path));
    texture->SetFormat(textureFormat);
    texture->SetFilterMode(filterMode);
    texture->SetImage(std::move(image));
    auto& list = _texturesFromBytes();
    // Textures destroyed elsewhere (or with an engine that is gone) are dropped here.
    std::erase_if(list, [](const Ref<Texture>& t) { return !t; });
    list.emplace_back(texture);
    return texture;
}

void ResourcesWrapper::UnloadAsset(Object* assetToUnload) {
    if (!assetToUnload) return;
    auto& list = _texturesFromBytes();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Ref<Texture>& t) { return t.Get() == assetToUnload; });
    if (it != list.end()) {
        // Forgotten before it is destroyed, so the list does not keep an entry for a dead texture.
        list.erase(it);
        Destroy(assetToUnload);
        return;
    }
    // An object that is no asset is only reported and stays alive.
    if (auto* asset = dynamic_cast<Asset*>(assetToUnload)) {
        Engine::Current().Assets().Unload(asset);
        return;
    }
    Log::Warning("ResourcesWrapper.UnloadAsset: '" + assetToUnload->GetName() +
                 "' is not an asset; destroy scene objects and components instead");
}

}  // namespace tw
