/*
 * Registers a resource kind for text and raw data during static initialisation; its decoder moves
 * the bytes into the asset unchanged and has no failing case, whatever the suffix.
 */
#include "platform/assets/TextAsset.h"

#include "platform/core/TextFile.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(TextAsset) {}

namespace {

const bool registered = [] {
    AssetStore::RegisterKind(
        {&TextAsset::StaticType(),
         {".txt", ".json", ".bytes", ".csv", ".xml", ".yaml", ".yml", ".html"},
         [](std::string bytes, const ResourceSource&, std::string&) -> std::unique_ptr<Asset> {
             return std::make_unique<TextAsset>(std::move(bytes));
         }});
    return true;
}();

}  // namespace

}  // namespace tw
