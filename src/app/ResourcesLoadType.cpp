/*
 * Registers ResourcesLoadType's names; their numbers must match the enum's values.
 */
#include "app/ResourcesLoadType.h"

namespace tw {

TW_REGISTER_ENUM(ResourcesLoadType, {"Default", 0}, {"Bytes", 1}, {"StreamingAssets", 2})

}  // namespace tw
