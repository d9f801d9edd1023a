/*
 * Registers the abstract countdown banner type, with no designer fields.
 */
#include "childlock/UIChildLockBannerBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIChildLockBannerBase) {}

}  // namespace tw
