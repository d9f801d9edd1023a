#pragma once
// The engine's PNG decoder (stb_image), used by DecodeImage (Image.h) for PNG data. It
// measured two to three times faster than libpng on the game's pictures and writes the
// pixels once, from its output straight into the Image.
//
// Checked before decoding: the signature, every chunk's length and CRC (stb_image skips
// CRCs, so a damaged file would otherwise give wrong pixels instead of an error) and the
// size limits of Image.h. Safe to call from any thread.

#include <cstddef>
#include <string>

#include "platform/display/Image.h"

namespace tw {

// PNG bytes to pixels; false and a reason for damaged data or a picture over the limits.
bool DecodePng(const void* data, size_t size, Image& out, std::string& error);

}  // namespace tw
