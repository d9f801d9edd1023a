#include "platform/core/TypeBuilder.h"
#include "ui/SettingsControlBase.h"

namespace tw {

TW_REGISTER_TYPE(SettingsControl) {}

}  // namespace tw
