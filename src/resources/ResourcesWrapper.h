#pragma once
// Single textures, from the built-in resources or, when the entry component's load type
// is Bytes, decoded from raw picture files (RawBytes.h); remembers the textures it
// decoded so that UnloadAsset can destroy them. Static members only.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace tw {

class ResourcesWrapper : public Component {
    TW_OBJECT(ResourcesWrapper, Component)
public:
    // LoadBytes when the load type is Bytes; otherwise the built-in texture at `path`
    // (none if missing; format and filter are then the resource's own).
    static Texture* Load(std::string_view path, TextureFormat textureFormat, FilterMode filterMode);
    // The raw picture at `path`, else at `path` + ".png", decoded into a new texture with
    // that format and filter mode. None when neither exists, and none with an error
    // naming the file when it is no picture.
    static Texture* LoadBytes(std::string_view path, TextureFormat textureFormat,
                              FilterMode filterMode);
    // A texture LoadBytes made is forgotten and destroyed; any other asset is released
    // once (AssetStore::Unload); none does nothing.
    static void UnloadAsset(Object* assetToUnload);

private:
    static std::vector<Ref<Texture>>& _texturesFromBytes();
};

}  // namespace tw
