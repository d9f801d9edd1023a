/*
 * Registers the asset types and, during static initialisation, ties DesignerAsset and the
 * ".asset.json" ending to its reader in SceneFileReader; nothing here is called directly.
 */
#include "platform/scene/DesignerAsset.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneFile.h"

namespace tw {

TW_REGISTER_TYPE(DesignerAsset) {}
TW_REGISTER_TYPE(Asset) {}

namespace {

const bool registered = [] {
    json_fields::RegisterJsonKind(DesignerAsset::StaticType(), ".asset.json",
                                  SceneFileReader::ReadDesignerAsset);
    return true;
}();

}  // namespace

}  // namespace tw
