#include "platform/assets/TextAsset.h"

#include "platform/core/TextFile.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(TextAsset) {}

namespace {

const bool registered = [] {
    AssetStore::RegisterKind({&TextAsset::StaticType(),
                              {".txt", ".json", ".bytes", ".csv", ".xml", ".yaml", ".yml", ".html"},
                              [](const std::string& file, const std::string&,
                                 std::string& error) -> std::unique_ptr<Asset> {
                                  std::string text;
                                  if (!ReadTextFile(file, text)) {
                                      error = file + ": cannot be read";
                                      return nullptr;
                                  }
                                  return std::make_unique<TextAsset>(std::move(text));
                              }});
    return true;
}();

}  // namespace

}  // namespace tw
