#pragma once
// The component of the child-lock scene (tracewild --scene ChildLockDemo): two
// grown-up buttons guarded by the hold-to-unlock lock with the balloon banner (one opens
// a web page, one a store page), a simple button that counts taps and an image button
// that shows its pressed picture while held. The status line says what happened.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class UIButtonLockable;
class UIButtonSimple;
class UIText;

class ChildLockDemo final : public Component {
    TW_OBJECT(ChildLockDemo, Component)
public:
    ChildLockDemo() = default;

    // Designer-set.
    Ref<UIButtonLockable> WebButton;    // leads out: opens WebAddress
    Ref<UIButtonLockable> StoreButton;  // leads out: opens StoreAddress
    Ref<UIButtonSimple> TapButton;
    Ref<UIButtonSimple> PictureButton;
    Ref<UIText> StatusLabel;
    std::string WebAddress;
    std::string StoreAddress;

    int Opened() const { return opened_; }
    int Taps() const { return taps_; }

protected:
    void Start() override;

private:
    void Open(const std::string& what, const std::string& address);
    void Say(const std::string& text);

    int opened_ = 0;
    int taps_ = 0;
};

}  // namespace tw
