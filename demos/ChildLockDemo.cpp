/*
 * Wires four buttons to a status line when the component starts. The two lockable buttons go
 * through Open, which counts, reports and then hands an address to the app services, while the
 * other two only report through Say. Unset references are tolerated throughout, so a scene with
 * some buttons missing still runs.
 */
#include "demos/ChildLockDemo.h"

#include "childlock/ExternalLinkButtons.h"
#include "childlock/UIButtonLockable.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Engine.h"
#include "platform/system/AppServices.h"
#include "ui/UIButtonSimple.h"

namespace tw {

TW_REGISTER_TYPE(ChildLockDemo) {
    type.Field("WebButton", &ChildLockDemo::WebButton)
        .Field("StoreButton", &ChildLockDemo::StoreButton)
        .Field("TapButton", &ChildLockDemo::TapButton)
        .Field("PictureButton", &ChildLockDemo::PictureButton)
        .Field("StatusLabel", &ChildLockDemo::StatusLabel)
        .Field("WebAddress", &ChildLockDemo::WebAddress)
        .Field("StoreAddress", &ChildLockDemo::StoreAddress);
}
TW_REGISTER_EXTERNAL_LINK_FIELD(ChildLockDemo, WebButton)
TW_REGISTER_EXTERNAL_LINK_FIELD(ChildLockDemo, StoreButton)

void ChildLockDemo::Start() {
    if (UIButtonLockable* b = WebButton.Get())
        b->Click.Add(this, [this](Object*) { Open("the parents' page", WebAddress); });
    if (UIButtonLockable* b = StoreButton.Get())
        b->Click.Add(this, [this](Object*) { Open("the store page", StoreAddress); });
    if (UIButtonSimple* b = TapButton.Get()) {
        // The count goes up before the text is built, so the first tap reads "Taps: 1".
        b->Click.Add(this, [this](Object*) {
            ++taps_;
            Say("Taps: " + std::to_string(taps_));
        });
    }
    if (UIButtonSimple* b = PictureButton.Get())
        b->Click.Add(this, [this](Object*) { Say("The picture button was tapped"); });
}

void ChildLockDemo::Open(const std::string& what, const std::string& address) {
    // Counted and announced before the address is handed over, so opened_ holds requests made,
    // whatever becomes of them.
    ++opened_;
    Say("Opened " + what);
    Engine::Current().App().OpenURL(address);
}

void ChildLockDemo::Say(const std::string& text) {
    // Without a label the text is dropped, but the counters still advance.
    if (UIText* label = StatusLabel.Get()) label->text = text;
}

}  // namespace tw
