// libFuzzer target: pictures through the engine's loader (the header check, then the
// decoder), and a sheet's meta text read against the decoded picture. The decoders stop
// at the picture's end, so the meta text is what follows the input's last NUL byte:
// text appended to a seed picture reaches the sheet reader.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "platform/assets/AssetStore.h"
#include "platform/display/ImageHeader.h"
#include "platform/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::Engine& engine = tw::fuzz::FuzzEngine();
    const uint8_t* picture = data;
    const size_t pictureSize = size;
    size_t metaStart = size;
    while (metaStart > 0 && data[metaStart - 1] != 0)
        --metaStart;
    tw::ImageHeader header;
    std::string error;
    (void)tw::ReadImageHeader(picture, pictureSize, header, error);
    tw::Texture* texture = tw::Texture::Create(1, 1, "FuzzPicture");
    if (texture->LoadImage(picture, pictureSize)) {
        const tw::Image& image = texture->GetImage();
        if (image.width <= 0 || image.height <= 0) __builtin_trap();
        error.clear();
        if (texture->ReadSpriteMeta(tw::fuzz::AsText(data + metaStart, size - metaStart),
                                    "Fuzz.meta", error)) {
            (void)texture->GetSprites();
        } else if (error.empty()) {
            __builtin_trap();
        }
    }
    engine.Assets().UnloadUnusedAssets();  // the texture and its sprites
    engine.Step();
    return 0;
}
