// libFuzzer target: the meta-text reader (SpriteMeta, YAMLParser) and the comma-decimal
// number of the scaling file. Any input must end in a result or a NumberFormatError.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/SpriteMeta.h"
#include "resources/GraphicCoefficient.h"
#include "resources/YAMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::Log::SetEchoToStderr(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)tw::SpriteMeta::ParseSheet(text, "fuzz.meta");
    } catch (const tw::NumberFormatError&) {
    }
    try {
        (void)tw::YAMLParser::ParseSpritesRect(text);
    } catch (const tw::NumberFormatError&) {
    }
    try {
        (void)tw::YAMLParser::ParseSpriteSize(text);
    } catch (const tw::NumberFormatError&) {
    }
    (void)tw::YAMLParser::ParseWrapMode(text);
    (void)tw::GraphicCoefficient::ParseCommaDecimal(text);
    return 0;
}
