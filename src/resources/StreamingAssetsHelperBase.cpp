/*
 * Registers the abstract helper component type, listing no fields for it.
 */
#include "resources/StreamingAssetsHelperBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(StreamingAssetsHelperBase) {}

}  // namespace tw
