/*
 * Fetches the undecoded content of a resource, trying the asset store first and the plain file on
 * disk second. The path is normalised once, and both lookups use that result.
 */
#include "resources/RawBytes.h"

#include "platform/core/TextFile.h"

#include <filesystem>

#include "platform/assets/AssetStore.h"
#include "platform/scene/Engine.h"
#include "platform/core/Log.h"
#include "platform/assets/TextAsset.h"

namespace tw {

std::optional<RawBytes> ReadRawBytes(std::string_view path) {
    AssetStore& store = Engine::Current().Assets();
    std::string normalized, error;
    if (!AssetStore::NormalizePath(path, normalized, error)) {
        Log::Error(error);
        return std::nullopt;
    }
    // An asset that exists but does not load ends the search here with none; the file below is
    // tried only when no such asset exists.
    if (store.Exists(normalized, TextAsset::StaticType())) {
        if (TextAsset* text = store.Load<TextAsset>(normalized)) {
            RawBytes raw{text->GetText(), text->GetPath()};
            // Only the bytes are needed; the asset goes back to the store.
            store.Unload(text);
            return raw;
        }
        return std::nullopt;
    }
    const std::string file = store.ResourcesFolder() + "/" + normalized;
    std::error_code ec;
    // A missing file gives none without a log entry, so callers can probe several extensions
    // quietly. The error_code overload reports file system errors as "not a file" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    RawBytes raw;
    if (!ReadTextFile(file, raw.bytes)) {
        Log::Error(file + ": cannot be read");
        return std::nullopt;
    }
    raw.file = normalized;
    return raw;
}

}  // namespace tw
