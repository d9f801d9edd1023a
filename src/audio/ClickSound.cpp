/*
 * Forwards a press to the media player's click sound. The player is looked up once, on creation,
 * and held weakly, so presses are silent if none existed then or it has since gone.
 */
#include "audio/ClickSound.h"

#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ClickSound) {}

void ClickSound::OnCreate() {
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()))
        _mediaPlayer = app->AppMediaPlayer;
}

void ClickSound::OnPointerDown() {
    PlayButtonClick();
}

void ClickSound::PlayButtonClick() {
    if (std::shared_ptr<MediaPlayer> player = _mediaPlayer.lock()) player->PlayClickSound();
}

}  // namespace tw
