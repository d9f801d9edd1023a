#pragma once
// Decoders for the content checks: Ogg Vorbis through stb_vorbis and PNG through
// stb_image, compiled into this test program under names of its own (Decoders.cpp), so
// they never clash with the engine's copy of the same library.

#include <cstdint>
#include <string>
#include <vector>

namespace content_test {

struct Sound {
    int channels = 0, rate = 0;
    std::vector<float> samples;  // the first channel, in [-1, 1]
    double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// False when the file is missing or does not decode.
bool DecodeOgg(const std::string& path, Sound& out);
bool DecodePng(const std::string& path, Picture& out);

}  // namespace content_test
