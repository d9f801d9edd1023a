#pragma once
// One picture of a resource binding and the slots it goes into (designer data).

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "resources/ObjectToAttach.h"

namespace tw {

struct AssetToLoad {
    TW_RECORD(AssetToLoad)
public:
    std::vector<ObjectToAttach> ObjectsToLoading;
    // Kept for the designer; the loading steps do not use it.
    std::vector<Ref<Entity>> AdditionalSceneObjects;
    // Relative to the built-in resources folder, with the file extension:
    // "Images/Menu/background.png".
    std::string Path;
    // The texture loaded for it now, or none (run time).
    Ref<Texture> LoadedTexture;
    // Editor display state only.
    bool IsExpandedInInspector = false;

    // The directory part of Path, "/", the file name without extension, with "\" turned
    // into "/": "Images/Menu/background.png" -> "Images/Menu/background"; a Path
    // without directory gives a leading "/" ("a.png" -> "/a").
    std::string PathWithoutExtension() const;
};

}  // namespace tw
