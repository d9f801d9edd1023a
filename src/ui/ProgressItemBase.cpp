/*
 * Registers the stars' base type, which exposes no designer fields.
 */
#include "ui/ProgressItemBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ProgressItemBase) {}

}  // namespace tw
