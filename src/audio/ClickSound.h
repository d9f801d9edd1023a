#pragma once
// Plays the game's click sound when the control it sits on is pressed: on pointer down,
// and from PlayButtonClick() for events a designer binds. The sound plays over whatever
// else plays (MediaPlayer::PlayClickSound).
//
// OnPointerDown is the control's pointer hook; the UI toolkit's pointer events call it
// (until then, whoever raises the events does).

#include <memory>

#include "platform/Component.h"

namespace tw {

class MediaPlayer;

class ClickSound : public Component {
    TW_OBJECT(ClickSound, Component)
public:
    ClickSound() = default;

    void OnPointerDown();
    void PlayButtonClick();

protected:
    // Takes the entry component's AppMediaPlayer.
    void OnCreate() override;

private:
    std::weak_ptr<MediaPlayer> _mediaPlayer;
};

}  // namespace tw
