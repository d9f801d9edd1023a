#pragma once
// The named-field path of resource bindings: a picture into the field named by the
// slot, found through the type registry's run-time field access (registered,
// designer-set fields). Fields that take a picture: Ref<Texture>, Ref<Sprite>, and
// arrays (Array<>) or lists (std::vector<>) of either; for collections the slot's
// PositionsInCollection say which positions are filled.
//
// A slot naming a field the component does not have, or a field of another type, is
// designer data gone wrong: a warning naming the slot, the slot left as it is. A
// sprite name not in the picture's sheet: a warning, the sprite slot gets none.

#include "resources/AssetToLoad.h"
#include "resources/ObjectToAttach.h"

namespace tw {

class ResourcesLoaderBase;

class ReflectionLoader {
public:
    // Texture fields get currentImageObject.LoadedTexture; sprite fields the sprite
    // named SpriteName of the loader's ExtractSprites(Path, LoadedTexture).
    static void SetImageWithReflection(const ObjectToAttach& objectToAttach,
                                       const AssetToLoad& currentImageObject,
                                       ResourcesLoaderBase& loader);
    // Clears what SetImageWithReflection filled (flagged positions of collections).
    static void ResetImageWithReflection(const ObjectToAttach& objectToAttach);

    // The first sprite of `path`'s sheet named `spriteName`, or none with a warning
    // naming `slot`.
    static Sprite* FindSprite(ResourcesLoaderBase& loader, const AssetToLoad& asset,
                              const std::string& spriteName, const std::string& slot);
};

}  // namespace tw
