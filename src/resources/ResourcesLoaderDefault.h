#pragma once
// The built-in strategy: the engine's resources folder (AssetStore).
//   Load        the built-in resource, or none when there is none
//   Unload      destroys a scene object or component; releases one use of an asset
//   ExtractSprites  the sprites of the built-in sheet under SheetKey(path) (the texture
//               argument is not used); empty when there is none

#include "resources/ResourcesLoaderBase.h"

namespace tw {

class ResourcesLoaderDefault : public ResourcesLoaderBase {
public:
    ResourcesLoaderDefault() = default;

    using ResourcesLoaderBase::Load;
    Asset* Load(std::string_view path, const TypeInfo& type) override;
    void Unload(Object* T) override;
    std::vector<Ref<Sprite>> ExtractSprites(std::string_view path, Texture* texture) override;
    void SetNavigationController(
        std::shared_ptr<NavigationControllerBase> navigationController) override;

    // What the other strategies share with this one.
    static Asset* LoadBuiltIn(std::string_view path, const TypeInfo& type);
    static std::vector<Ref<Sprite>> BuiltInSheet(std::string_view path);
};

}  // namespace tw
