/*
 * Registers the row's label and button references by name, so both can be set from designer data.
 */
#include "ui/SettingsButtonSimple.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"
#include "ui/UIButtonSimple.h"

namespace tw {

TW_REGISTER_TYPE(SettingsButtonSimple) {
    type.Field("Label", &SettingsButtonSimple::Label);
    type.Field("UiButtonSimple", &SettingsButtonSimple::UiButtonSimple);
}

}  // namespace tw
