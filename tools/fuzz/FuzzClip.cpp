// libFuzzer target: the clip and animator readers. The input is read as a clip and as
// an animator whose clips are all one fixed clip; a clip that reads is then sampled and
// its events walked over several loops in both directions.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzEngine.h"
#include "platform/clips/AnimationClip.h"
#include "platform/clips/AnimatorController.h"

namespace {

tw::AnimationClip* FixedClip(const std::string&, std::string& error) {
    static std::unique_ptr<tw::AnimationClip> clip = [] {
        std::string why;
        return tw::AnimationClip::Parse(R"({"version":1,"length":1,"curves":[]})", "Fixed", why);
    }();
    if (!clip) error = "no clip";
    return clip.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tw::fuzz::FuzzEngine();
    const std::string_view text = tw::fuzz::AsText(data, size);
    std::string error;
    std::unique_ptr<tw::AnimationClip> clip =
        tw::AnimationClip::Parse(text, "Fuzz.clip.json", error);
    if (clip) {
        int fired = 0;
        for (auto wrap : {tw::WrapMode::Once, tw::WrapMode::Loop, tw::WrapMode::PingPong}) {
            for (float t : {-0.5f, 0.0f, 0.3f, 2.7f})
                (void)clip->LocalTime(t, wrap);
            clip->ForEachEventPassed(0.0f, 3.5f, true, wrap,
                                     [&](const auto&) { return ++fired > 0; });
            clip->ForEachEventPassed(3.5f, 0.0f, false, wrap,
                                     [&](const auto&) { return ++fired > 0; });
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    error.clear();
    std::unique_ptr<tw::AnimatorController> animator =
        tw::AnimatorController::Parse(text, "Fuzz.animator.json", error, FixedClip);
    if (!animator && error.empty()) __builtin_trap();
    return 0;
}
