#pragma once
// A row of a settings list that leads to another page: a label and a navigate-to button
// that gets TargetPage on the first frame (set TargetPage before it). The button's own
// child lock settings apply (a hold-to-unlock row when its template says so).

#include <string>

#include "app/PageBaseLink.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "ui/SettingsControlBase.h"

namespace tw {

class UIButtonNavigateTo;
class UIText;

class SettingsRedirect : public SettingsControlBase<Ref<Object>> {
    TW_OBJECT(SettingsRedirect, SettingsControlBase<Ref<Object>>)
public:
    SettingsRedirect() = default;

    // Designer-set.
    Ref<UIButtonNavigateTo> ButtonNavigateTo;
    Ref<UIText> Text;
    PageBaseLink TargetPage;

    std::string Label() const;
    void SetLabel(const std::string& label);

protected:
    void Start() override;
};

}  // namespace tw
