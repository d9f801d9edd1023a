#pragma once
// The notification popups' buttons as the framework's buttons: the popup's own ending of
// that button is taken off (so a tap on a guarded button cannot end the popup past its
// lock), and the button component the designer put on the button object is used, or
// one is added through the entry component (CreateUiButtonSimple /
// CreateUiButtonLockable). Handlers then go back through the navigation, which closes
// the page's top popup.

namespace tw {

class Entity;
class PopUpBase;
class UIButtonLockableBase;
class UIButtonSimpleBase;

class PopUpButtons {
public:
    // A simple button on `button` (a lockable one there counts). None without `button`
    // or an entry component.
    static UIButtonSimpleBase* Simple(PopUpBase* popup, Entity* button);
    // A hold-to-unlock button on `button`. `forceLock`: UseChildLock and ShowBanner are
    // set; otherwise a designer-made button keeps its settings (an added one is locked).
    static UIButtonLockableBase* Lockable(PopUpBase* popup, Entity* button, bool forceLock);
    // Goes back through the entry's navigation controller (closes the top popup).
    static void GoBack();
};

}  // namespace tw
