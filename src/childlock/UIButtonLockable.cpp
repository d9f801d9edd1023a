#include "childlock/UIButtonLockable.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonLockable) {}

}  // namespace tw
