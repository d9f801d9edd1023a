// icon-sizes SOURCE.png OUTDIR SIZE...: writes OUTDIR/<SIZE>x<SIZE>/apps/<name> for
// each size, scaled from the content's square app icon (filtered with premultiplied
// alpha, so transparent edges get no dark fringe). Run at build time for the hicolor theme.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: icon-sizes SOURCE.png OUTDIR NAME.png SIZE...\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 4);
    if (!pixels) {
        std::fprintf(stderr, "icon-sizes: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int code = 0;
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 4096) {
            std::fprintf(stderr, "icon-sizes: bad size %s\n", argv[i]);
            code = 1;
            continue;
        }
        std::vector<unsigned char> out(static_cast<size_t>(size) * size * 4);
        // Channel 3 is alpha and not premultiplied: stb premultiplies while filtering.
        if (!stbir_resize_uint8_srgb(pixels, w, h, 0, out.data(), size, size, 0, 4, 3, 0)) {
            std::fprintf(stderr, "icon-sizes: cannot scale to %d\n", size);
            code = 1;
            continue;
        }
        const std::string dir = std::string(argv[2]) + "/" + std::to_string(size) + "x" +
                                std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = dir + "/" + argv[3];
        if (!stbi_write_png(path.c_str(), size, size, 4, out.data(), size * 4)) {
            std::fprintf(stderr, "icon-sizes: cannot write %s\n", path.c_str());
            code = 1;
        }
    }
    stbi_image_free(pixels);
    return code;
}
