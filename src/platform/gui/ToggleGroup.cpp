/*
 * Keeps a list of joined toggles and switches the others off when one goes on. It changes them
 * through Toggle::Apply, which does not look at the group, so a switch made here does not call
 * back into it. The loops walk the copy made by Toggles, because a handler may join or leave while
 * they run.
 */
#include "platform/gui/ToggleGroup.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/gui/Toggle.h"

namespace tw {

TW_REGISTER_TYPE(ToggleGroup) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    if (std::none_of(toggles_.begin(), toggles_.end(),
                     [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; }))
        toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // References whose toggle is gone are dropped on the way.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_) {
        if (Toggle* p = t.Get()) out.push_back(p);
    }
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : Toggles()) {
        // Apply returns early for a toggle that is already off, so just those that really change
        // notify.
        if (t != toggle) t->Apply(false, notify);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->isOn) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : Toggles()) {
        if (t->isOn) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Toggle::Set would refuse to switch the last one off when allowSwitchOff is cleared.
    for (Toggle* t : Toggles())
        t->Apply(false, notify);
}

void ToggleGroup::EnsureValidState() {
    if (Toggle* first = GetFirstActiveToggle()) {
        // First means first in registration order: with on, off, on the third goes off.
        NotifyToggleOn(first);
    } else if (!allowSwitchOff) {
        std::vector<Toggle*> all = Toggles();
        if (!all.empty()) all.front()->Apply(true, true);
    }
}

void ToggleGroup::Start() {
    EnsureValidState();
}

}  // namespace tw
