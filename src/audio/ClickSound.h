#pragma once
// Plays the game's click sound when the control it sits on is pressed: on pointer down,
// and from PlayButtonClick() for events a designer binds. The sound plays over whatever
// else plays (MediaPlayer::PlayClickSound).
//
// The UI event system calls OnPointerDown when the control (a raycast target on this
// object or a child) is pressed.

#include <memory>

#include "platform/scene/Component.h"
#include "platform/gui/PointerEvents.h"

namespace tw {

class MediaPlayer;

class ClickSound : public Component, public IPointerDownHandler {
    TW_OBJECT(ClickSound, Component)
public:
    ClickSound() = default;

    void OnPointerDown();
    void OnPointerDown(const PointerEventData&) override { OnPointerDown(); }
    void PlayButtonClick();

protected:
    // Takes the entry component's AppMediaPlayer.
    void OnCreate() override;

private:
    std::weak_ptr<MediaPlayer> _mediaPlayer;
};

}  // namespace tw
