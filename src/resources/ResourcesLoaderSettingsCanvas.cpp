/*
 * Registers the page binding's type, which adds no fields.
 */
#include "resources/ResourcesLoaderSettingsCanvas.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ResourcesLoaderSettingsCanvas) {}

}  // namespace tw
