// libFuzzer target: the figure (skeleton) reader. A figure that reads is then posed:
// every animation applied across its length and past it, so a file that reads but
// cannot be played shows here too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzEngine.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace {

// Any attachment gets one small picture, so the reader's own checks are what fail.
tw::Sprite* AnySprite(const std::string& path, const std::string&, std::string& error) {
    static tw::Sprite* sprite = [] {
        tw::Texture* texture = tw::Texture::Create(4, 4, "FuzzFigure");
        return texture->GetSprites().front();
    }();
    if (path.empty()) {
        error = "no picture";
        return nullptr;
    }
    return sprite;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tw::fuzz::FuzzEngine();
    std::string error;
    std::unique_ptr<tw::SkeletonData> figure = tw::SkeletonData::Parse(
        tw::fuzz::AsText(data, size), "Fuzz.skeleton.json", error, AnySprite);
    if (!figure) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    tw::Skeleton skeleton(figure.get());
    for (const tw::AnimationData& animation : figure->animations) {
        for (float t : {-1.0f, 0.0f, 0.25f, 1.0f, 1e9f}) {
            animation.Apply(skeleton, t);
            skeleton.UpdateWorldTransform();
        }
        animation.ResetKeyed(skeleton);
    }
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    return 0;
}
