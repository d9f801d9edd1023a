#pragma once
// Plays a clip when the user touches the control it sits on: on click, press, release,
// pointer leaving or pointer entering, as `trigger` says. Playing stops every other
// sound (MediaPlayerBase::PlaySound(clip, true, false) on EntryPointBase::MediaPlayer)
// and logs "Play sound".
//
// The On* operations are the control's pointer hooks; the UI toolkit's pointer events
// call them (until then, whoever raises the events does).

#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeInfo.h"

namespace tw {

enum class Trigger {
    OnClick = 0,
    OnMouseOver = 1,
    OnMouseOut = 2,
    OnPress = 3,
    OnRelease = 4,
};

TW_DECLARE_ENUM(Trigger)

class UIPlaySound : public Component {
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

private:
    void PlayOn(Trigger when);
};

}  // namespace tw
