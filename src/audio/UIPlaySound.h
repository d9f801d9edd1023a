#pragma once
// Plays a clip when the user touches the control it sits on: on click, press, release,
// pointer leaving or pointer entering, as `trigger` says. Playing stops every other
// sound (MediaPlayerBase::PlaySound(clip, true, false) on EntryPointBase::MediaPlayer)
// and logs "Play sound".
//
// The UI event system calls the pointer handlers when the control (a raycast target on
// this object or a child) is touched; the argument-less operations do the same for
// events a designer binds.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/gui/PointerEvents.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace tw {

enum class Trigger {
    OnClick = 0,
    OnMouseOver = 1,
    OnMouseOut = 2,
    OnPress = 3,
    OnRelease = 4,
};

TW_DECLARE_ENUM(Trigger)

class UIPlaySound : public Component,
                    public IPointerClickHandler,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerExitHandler,
                    public IPointerEnterHandler {
    TW_OBJECT(UIPlaySound, Component)
public:
    UIPlaySound() = default;

    // Designer-set.
    Ref<AudioClip> audioClip;
    Trigger trigger = Trigger::OnPress;

    void OnPointerClick();
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerExit();
    void OnPointerEnter();

    void OnPointerClick(const PointerEventData&) override { OnPointerClick(); }
    void OnPointerDown(const PointerEventData&) override { OnPointerDown(); }
    void OnPointerUp(const PointerEventData&) override { OnPointerUp(); }
    void OnPointerExit(const PointerEventData&) override { OnPointerExit(); }
    void OnPointerEnter(const PointerEventData&) override { OnPointerEnter(); }

private:
    void PlayOn(Trigger when);
};

}  // namespace tw
