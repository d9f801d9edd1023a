#pragma once
// A heading row of a settings list: a label only; its value means nothing.

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "ui/SettingsControlBase.h"

namespace tw {

class UIText;

class SettingsTitle : public SettingsControlBase<Ref<Object>> {
    TW_OBJECT(SettingsTitle, SettingsControlBase<Ref<Object>>)
public:
    SettingsTitle() = default;

    // Designer-set.
    Ref<UIText> Text;

    std::string Label() const;
    void SetLabel(const std::string& label);
};

}  // namespace tw
