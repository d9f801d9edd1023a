#include "childlock/UIButtonLockableBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonLockableBase) {
    type.Field("UseChildLock", &UIButtonLockableBase::UseChildLock);
    type.Field("ShowBanner", &UIButtonLockableBase::ShowBanner);
    type.Field("ChildLockTemplate", &UIButtonLockableBase::ChildLockTemplate);
    type.Field("ChildLockBannerShift", &UIButtonLockableBase::ChildLockBannerShift);
    type.Field("UnlockHoldMilliseconds", &UIButtonLockableBase::UnlockHoldMilliseconds);
}

}  // namespace tw
