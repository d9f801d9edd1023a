/*
 * Flips an on/off state while keeping to the rules of its group. Set applies those rules and hands
 * over to Apply, which changes the state, shows the graphic and notifies; the group calls Apply
 * directly, so its own switching does not run the rules again. `group` is the group asked for,
 * `joined_` the one this toggle is registered with now, and the rules look at `joined_`.
 */
#include "platform/gui/Toggle.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/ToggleGroup.h"

namespace tw {

TW_REGISTER_TYPE(Toggle) {
    type.Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged);
}
TW_REGISTER_OPERATION(Toggle, SetIsOn)

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = joined_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        if (!on && isOn && !g->allowSwitchOff) {
            // The one that is on stays on unless another one is on too.
            bool other = false;
            for (Toggle* t : g->ActiveToggles())
                other = other || t != this;
            if (!other) return;
        }
        if (on && !isOn) {
            // This toggle goes on before the others go off, so its handlers may still find two on,
            // but the switch does not pass through a moment with none.
            Apply(true, notify);
            g->NotifyToggleOn(this, notify);
            return;
        }
    }
    Apply(on, notify);
}

void Toggle::Apply(bool on, bool notify) {
    if (isOn == on) return;
    isOn = on;
    ShowGraphic();
    if (!notify) return;
    NotifyScope scope;
    ValueChanged.Raise(isOn);
    InvokeCalls(onValueChanged, isOn);
}

void Toggle::ShowGraphic() {
    // Runs each frame from LateUpdate, so SetEnabled is called only on a difference.
    if (UIGraphic* g = graphic.Get(); g && g->IsEnabled() != isOn) g->SetEnabled(isOn);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    group = newGroup;
    if (joined_.Get() == newGroup) return;
    if (ToggleGroup* old = joined_.Get()) old->UnregisterToggle(this);
    joined_ = nullptr;
    // A disabled toggle just remembers the group; OnEnable joins it later.
    if (newGroup && IsActiveAndEnabled()) {
        joined_ = newGroup;
        newGroup->RegisterToggle(this);
        if (isOn) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    UISelectable::OnEnable();
    ShowGraphic();
    if (ToggleGroup* g = group.Get()) {
        joined_ = g;
        g->RegisterToggle(this);
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::LateUpdate() {
    UISelectable::LateUpdate();
    ShowGraphic();  // also when the graphic was set after the toggle was made
}

void Toggle::OnDisable() {
    // Leaves the group it registered with, even if `group` was written directly since.
    if (ToggleGroup* g = joined_.Get()) g->UnregisterToggle(this);
    joined_ = nullptr;
    UISelectable::OnDisable();
}

}  // namespace tw
