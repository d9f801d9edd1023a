/*
 * Prepares a popup's buttons by first removing the popup's own Click handlers, then returning the
 * button component already present or one the entry creates, so preparing a button twice does not
 * stack up handlers.
 */
#include "navigation/PopUpButtons.h"

#include "app/EntryPointBase.h"
#include "childlock/UIButtonLockableBase.h"
#include "navigation/NavigationControllerBase.h"
#include "platform/gui/Button.h"
#include "platform/scene/Entity.h"
#include "ui/PopUpBase.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw {

namespace {

void Detach(PopUpBase* popup, Entity* button) {
    for (Button* control : button->GetComponentsInChildren<Button>(true))
        control->Click.RemoveAll(popup);
}

}  // namespace

UIButtonSimpleBase* PopUpButtons::Simple(PopUpBase* popup, Entity* button) {
    if (!button) return nullptr;
    Detach(popup, button);
    if (auto* existing = button->GetComponent<UIButtonSimpleBase>()) return existing;
    EntryPointBase* entry = EntryPointBase::Current.Get();
    // Null without an entry, as for a null button, so callers must test the result.
    return entry ? entry->CreateUiButtonSimple(button) : nullptr;
}

UIButtonLockableBase* PopUpButtons::Lockable(PopUpBase* popup, Entity* button, bool forceLock) {
    if (!button) return nullptr;
    Detach(popup, button);
    UIButtonLockableBase* lockable = button->GetComponent<UIButtonLockableBase>();
    if (!lockable) {
        EntryPointBase* entry = EntryPointBase::Current.Get();
        lockable = entry ? entry->CreateUiButtonLockable(button) : nullptr;
        // A newly made component gets the lock and banner whatever the caller passed; an existing
        // one keeps its settings unless forceLock is true.
        forceLock = true;
    }
    if (lockable && forceLock) {
        lockable->UseChildLock = true;
        lockable->ShowBanner = true;
    }
    return lockable;
}

void PopUpButtons::GoBack() {
    // Does nothing while no controller exists.
    if (EntryPointBase::NavigationController) EntryPointBase::NavigationController->GoBack();
}

}  // namespace tw
