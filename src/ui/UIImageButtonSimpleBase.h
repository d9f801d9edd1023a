#pragma once
// The base of the image button: a picture that changes while the button is pressed.
// The button never stays pressed: it is released when the component is disabled and
// when the application comes back from a pause.

#include "platform/scene/Component.h"

namespace tw {

class UIImageButtonSimpleBase : public Component {
    TW_OBJECT(UIImageButtonSimpleBase, Component)
public:
    // Designer-set: give the image its picture's own size after each swap.
    bool SetSourceSize = false;

    // Shows the pressed or the normal look (nothing in the base).
    virtual void OnPress(bool pressed) { (void)pressed; }

protected:
    UIImageButtonSimpleBase() = default;

    void OnDisable() override { OnPress(false); }
    void OnApplicationPause(bool paused) override {
        if (!paused) OnPress(false);
    }
};

}  // namespace tw
