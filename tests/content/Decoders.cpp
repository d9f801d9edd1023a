/*
 * Decodes a whole audio or picture file into vectors the caller owns: Ogg Vorbis becomes floats of
 * its first channel, PNG becomes rows of four-byte pixels. Both functions take the same path: stb
 * allocates a buffer, its contents are copied into the output, and the buffer is freed. On failure
 * they return false before touching the output, so it keeps what it held.
 */
#include "Decoders.h"

#include <cstdlib>

// stb's implementations for this program only: stb_image's functions become static, and
// stb_vorbis's public names get a prefix (the engine links its own stb_vorbis).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// These must stand before the stb_vorbis include, because the preprocessor then renames the
// declarations, the definitions and the call in DecodeOgg alike. A public function left out would
// keep its usual name and could collide with the engine's copy at link time.
#define stb_vorbis_close content_test_stb_vorbis_close
#define stb_vorbis_decode_filename content_test_stb_vorbis_decode_filename
#define stb_vorbis_decode_frame_pushdata content_test_stb_vorbis_decode_frame_pushdata
#define stb_vorbis_decode_memory content_test_stb_vorbis_decode_memory
#define stb_vorbis_flush_pushdata content_test_stb_vorbis_flush_pushdata
#define stb_vorbis_get_comment content_test_stb_vorbis_get_comment
#define stb_vorbis_get_error content_test_stb_vorbis_get_error
#define stb_vorbis_get_file_offset content_test_stb_vorbis_get_file_offset
#define stb_vorbis_get_frame_float content_test_stb_vorbis_get_frame_float
#define stb_vorbis_get_frame_short content_test_stb_vorbis_get_frame_short
#define stb_vorbis_get_frame_short_interleaved content_test_stb_vorbis_get_frame_short_interleaved
#define stb_vorbis_get_info content_test_stb_vorbis_get_info
#define stb_vorbis_get_sample_offset content_test_stb_vorbis_get_sample_offset
#define stb_vorbis_get_samples_float content_test_stb_vorbis_get_samples_float
#define stb_vorbis_get_samples_float_interleaved \
    content_test_stb_vorbis_get_samples_float_interleaved
#define stb_vorbis_get_samples_short content_test_stb_vorbis_get_samples_short
#define stb_vorbis_get_samples_short_interleaved \
    content_test_stb_vorbis_get_samples_short_interleaved
#define stb_vorbis_open_file content_test_stb_vorbis_open_file
#define stb_vorbis_open_file_section content_test_stb_vorbis_open_file_section
#define stb_vorbis_open_filename content_test_stb_vorbis_open_filename
#define stb_vorbis_open_memory content_test_stb_vorbis_open_memory
#define stb_vorbis_open_pushdata content_test_stb_vorbis_open_pushdata
#define stb_vorbis_seek content_test_stb_vorbis_seek
#define stb_vorbis_seek_frame content_test_stb_vorbis_seek_frame
#define stb_vorbis_seek_start content_test_stb_vorbis_seek_start
#define stb_vorbis_stream_length_in_samples content_test_stb_vorbis_stream_length_in_samples
#define stb_vorbis_stream_length_in_seconds content_test_stb_vorbis_stream_length_in_seconds

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_image.h>
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace content_test {

bool DecodeOgg(const std::string& path, Sound& out) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    // The result counts samples per channel and is negative on an error; the samples come
    // interleaved in a malloc'd buffer.
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    // Freeing null does nothing, so one branch serves both a failed decode and an empty stream.
    if (frames <= 0 || !data || channels < 1) {
        std::free(data);
        return false;
    }
    out.channels = channels;
    out.rate = rate;
    out.samples.resize(static_cast<size_t>(frames));
    // Interleaved data puts the first channel at every multiple of the channel count: in stereo,
    // frame 3 is read from data[6]. Dividing by 32768 maps -32768 to -1, 16384 to 0.5 and 32767 to
    // just under 1.
    for (int i = 0; i < frames; ++i)
        out.samples[static_cast<size_t>(i)] = data[static_cast<size_t>(i) * channels] / 32768.0f;
    std::free(data);
    return true;
}

bool DecodePng(const std::string& path, Picture& out) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand whatever the PNG holds to RGBA; n still receives the file's own
    // channel count, which is not used.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    // Widening w first keeps the product out of int arithmetic; 800 x 600 gives 1,920,000 bytes.
    // The copy has to come before the buffer is freed.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace content_test
