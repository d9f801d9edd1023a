#pragma once
// The base of the framework's buttons: a touch on the control becomes a Click event.

#include "platform/core/Multicast.h"
#include "platform/scene/Component.h"

namespace tw {

class UIButtonSimpleBase : public Component {
    TW_OBJECT(UIButtonSimpleBase, Component)
public:
    // Raised with the button as sender.
    Event<Object*> Click;

    // Raises Click; nothing happens without handlers.
    virtual void HandleUsersAction() { Click.Invoke(this); }

protected:
    UIButtonSimpleBase() = default;
};

}  // namespace tw
