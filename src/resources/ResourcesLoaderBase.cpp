/*
 * Splits resource paths into the name and key forms that loaders use to name textures and find
 * sheets.
 */
#include "resources/ResourcesLoaderBase.h"

namespace tw {

std::string ResourcesLoaderBase::FileNameWithoutExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Searching only after the last slash leaves dots in folder names alone: "v1.2/atlas" gives
    // "atlas". Only the last extension goes, so "a.b.png" gives "a.b".
    const size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::string ResourcesLoaderBase::SheetKey(std::string_view path) {
    const size_t slash = path.rfind('/');
    std::string_view directory =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    return std::string(directory) + "/" + FileNameWithoutExtension(path);
}

}  // namespace tw
