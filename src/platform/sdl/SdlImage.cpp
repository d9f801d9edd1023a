// JPEG and WebP decoding and PNG writing with SDL2_image; PNG decoding is the engine's
// own (display/PngDecode.h).

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "platform/core/TextFile.h"
#include "platform/display/Image.h"
#include "platform/display/ImageHeader.h"
#include "platform/display/PngDecode.h"
#include "platform/sdl/SdlThreadData.h"

namespace tw {

namespace {

// Takes over `loaded` and frees it whether or not the conversion works, so a caller must not touch
// it afterwards. RGBA32 names the byte order R, G, B, A on little and big endian machines alike,
// which lets rows be copied straight into Rgba8. `out` is assigned at the end, so a failed
// conversion leaves it as it was.
bool FromSurface(SDL_Surface* loaded, Image& out, std::string& error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    const size_t row = static_cast<size_t>(rgba->w) * sizeof(Rgba8);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than its width in bytes, while
        // `image.pixels` has no padding between rows.
        std::memcpy(
            &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w)],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
            row);
    }
    if (locked) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(image);
    return true;
}

}  // namespace

bool DecodeImage(const void* data, size_t size, Image& out, std::string& error) {
    if (!data || size == 0) {
        error = "no data";
        return false;
    }
    // SDL_RWFromConstMem takes the length as an int; this bound keeps the cast below from
    // wrapping.
    if (size > static_cast<size_t>(INT32_MAX)) {
        error = "too large";
        return false;
    }
    // The declared size decides before the decoder allocates for it; the decoder then
    // named is the one whose header was read.
    ImageHeader header;
    // The order matters: the limits are checked on the header that the first call fills in.
    if (!ReadImageHeader(data, size, header, error) || !CheckImageLimits(header, error) ||
        !CheckPngChunks(data, size, error))
        return false;
    // Returns before the lock is taken, so PNGs on several threads do not wait for each other
    // here.
    if (header.format == ImageFormat::Png) return DecodePng(data, size, out, error);
    // SDL_image starts its JPEG and WebP libraries on first use, unguarded; pictures may
    // be decoded on the asset loader's workers.
    static std::mutex decoderMutex;
    std::lock_guard<std::mutex> lock(decoderMutex);
    ReleaseSdlThreadDataAtThreadEnd();
    // The stream reads `data` in place without copying it, so the buffer has to stay alive until
    // SDL_RWclose.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // These loaders leave the stream open, so it is closed here before the result is looked at,
    // which covers failure as well.
    SDL_Surface* loaded =
        header.format == ImageFormat::Webp ? IMG_LoadWEBP_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    // The limits were applied to the header's numbers, so a surface of another size has not been
    // checked against them and is refused.
    if (loaded->w != header.width || loaded->h != header.height) {
        SDL_FreeSurface(loaded);
        error = "the decoded picture differs in size from its header";
        return false;
    }
    return FromSurface(loaded, out, error);
}

bool DecodeImageFile(const std::string& path, Image& out, std::string& error) {
    std::string bytes;
    if (!ReadTextFile(path, bytes)) {
        error = "cannot be read";
        return false;
    }
    return DecodeImage(bytes.data(), bytes.size(), out, error);
}

// The pixel count must equal width times height exactly, since the surface made below reads that
// many pixels from the caller's buffer.
bool WritePng(const Image& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        error = "empty picture";
        return false;
    }
    // The surface borrows the image's pixels: freeing it leaves them alone, and the const_cast is
    // there because SDL's parameter is not const.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(image.pixels.data()), image.width, image.height, 32,
        image.width * static_cast<int>(sizeof(Rgba8)), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace tw
