#pragma once
// A button row of a settings list: a label on a simple button; callers subscribe to
// the button's Click.

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "ui/SettingsControlBase.h"

namespace tw {

class UIButtonSimple;
class UIText;

class SettingsButtonSimple : public SettingsControlBase<Ref<Object>> {
    TW_OBJECT(SettingsButtonSimple, SettingsControlBase<Ref<Object>>)
public:
    SettingsButtonSimple() = default;

    // Designer-set.
    Ref<UIText> Label;
    Ref<UIButtonSimple> UiButtonSimple;
};

}  // namespace tw
