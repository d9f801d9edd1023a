#pragma once
// Builds a settings list at run time: AddControl<T>() copies the template registered for
// control class T to the end of SettingsList and returns its T (see SettingsControlBase
// for what to do with it then). Derived helpers register the templates and grow the
// list in InitComponent.
//
// Each added row is renamed "<number of rows before it>." + its name ("0.Checkbox").
// Errors are logged and add nothing: no list ("Can`t find SettingsList."), no template
// for T ("No good prefab for specified type.", also for a class the helper does not
// know). A template without a T component is kept and laid out; its row is logged and
// AddControl returns none.

#include <map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"

namespace tw {

class SettingsHelperBase : public Component {
    TW_OBJECT(SettingsHelperBase, Component)
public:
    // Designer-set: the vertical list container (a rect transform).
    Ref<Entity> SettingsList;

    template <class T>
    T* AddControl() {
        Entity* row = AddControlObject(T::StaticType());
        return row ? static_cast<T*>(row->GetComponent(T::StaticType())) : nullptr;
    }

    // The rows added so far, in order.
    const std::vector<Ref<Entity>>& Controls() const { return _setttingsControls; }

protected:
    SettingsHelperBase() = default;

    // Called for each added row.
    virtual void InitComponent(Entity* control) = 0;

    std::vector<Ref<Entity>> _setttingsControls;
    std::map<const TypeInfo*, Ref<Entity>> _templatesDictionary;

private:
    Entity* AddControlObject(const TypeInfo& type);
};

}  // namespace tw
