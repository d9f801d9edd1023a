#include "promotion/PromotionBackKey.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/scene/Engine.h"
#include "platform/system/AppServices.h"

namespace tw {

TW_REGISTER_TYPE(PromotionBackKey) {}

void PromotionBackKey::Quit() {
    Engine::Current().App().Quit();
    Log::Info("quit");
}

void PromotionBackKey::Update() {
    // Added during the frame of the first press, whose key-down this never sees.
    if (Input::GetKeyDown(KeyCode::Escape)) Quit();
}

}  // namespace tw
