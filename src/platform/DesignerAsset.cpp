#include "platform/DesignerAsset.h"

#include "platform/AssetStore.h"
#include "platform/SceneFile.h"
#include "platform/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(DesignerAsset) {}
TW_REGISTER_TYPE(Asset) {}

namespace {

const bool registered = [] {
    AssetStore::RegisterKind({&DesignerAsset::StaticType(),
                              {".asset.json"},
                              [](const std::string& file, const std::string& path, std::string& error) -> std::unique_ptr<Asset> {
                                  std::string text;
                                  if (!ReadTextFile(file, text)) {
                                      error = file + ": cannot be read";
                                      return nullptr;
                                  }
                                  return SceneFileReader::ReadDesignerAsset(text, path + ".asset.json", error);
                              }});
    return true;
}();

}  // namespace

}  // namespace tw
