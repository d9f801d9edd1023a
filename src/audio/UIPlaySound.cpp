/*
 * Sends the five pointer events to PlayOn, which logs and plays audioClip only for the event that
 * trigger selects.
 */
#include "audio/UIPlaySound.h"

#include "app/EntryPointBase.h"
#include "audio/MediaPlayerBase.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

// The names and numbers repeat the enum in the header, so a change to one needs the same change
// here.
TW_REGISTER_ENUM(Trigger, {"OnClick", 0}, {"OnMouseOver", 1}, {"OnMouseOut", 2}, {"OnPress", 3},
                 {"OnRelease", 4})

TW_REGISTER_TYPE(UIPlaySound) {
    type.Field("audioClip", &UIPlaySound::audioClip);
    type.Field("trigger", &UIPlaySound::trigger);
}

void UIPlaySound::OnPointerClick() {
    PlayOn(Trigger::OnClick);
}
void UIPlaySound::OnPointerDown() {
    PlayOn(Trigger::OnPress);
}
void UIPlaySound::OnPointerUp() {
    PlayOn(Trigger::OnRelease);
}
void UIPlaySound::OnPointerExit() {
    PlayOn(Trigger::OnMouseOut);
}
void UIPlaySound::OnPointerEnter() {
    PlayOn(Trigger::OnMouseOver);
}

void UIPlaySound::PlayOn(Trigger when) {
    if (trigger != when) return;
    Log::Info("Play sound", this);
    // With no clip set, PlaySound returns before its stop-all, so the other sounds go on.
    if (EntryPointBase::MediaPlayer) EntryPointBase::MediaPlayer->PlaySound(audioClip, true, false);
}

}  // namespace tw
