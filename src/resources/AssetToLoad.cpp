/*
 * Registers the record's designer fields and derives from Path a form without extension.
 * LoadedTexture is left out of the registration, being run-time state.
 */
#include "resources/AssetToLoad.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(AssetToLoad) {
    type.Field("ObjectsToLoading", &AssetToLoad::ObjectsToLoading);
    type.Field("AdditionalSceneObjects", &AssetToLoad::AdditionalSceneObjects);
    type.Field("Path", &AssetToLoad::Path);
    type.Field("IsExpandedInInspector", &AssetToLoad::IsExpandedInInspector);
}

std::string AssetToLoad::PathWithoutExtension() const {
    std::string path = Path;
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    // Only the last extension goes: "a.b.png" gives "a.b". A dot that opens the file name is kept,
    // so ".png" stays whole.
    if (dot != std::string::npos && dot > 0) file.erase(dot);
    return dir + "/" + file;
}

}  // namespace tw
