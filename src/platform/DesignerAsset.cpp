/*
 * Registers DesignerAsset and Asset with empty bodies and, during static initialisation, ties the
 * suffix ".asset.json" to SceneFileReader::ReadDesignerAsset.
 */
#include "platform/DesignerAsset.h"

#include "platform/JsonFields.h"
#include "platform/SceneFile.h"
#include "platform/TypeBuilder.h"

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
