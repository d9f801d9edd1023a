/*
 * Measures how clearly the letters' outlines show against their themes' backgrounds, and fails the
 * run when one is too faint. MeasureTrackContrast takes the track's two colours from Strokes.json,
 * loads each letter and its background as Pixels, and keeps the worst figures over the scales.
 * CheckTrackContrast puts them in a table in the docs page and only then throws, so the page shows
 * failing figures too.
 */
#include "TrackContrast.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Catalogue.h"
#include "Contrast.h"
#include "Image.h"
#include "Letters.h"

namespace content {

namespace {

// ParseColor gives parts from 0 to 1; they are brought to 0 to 255 to match the picture bytes
// measured below.
double Luminance(const std::string& hex) {
    const Rgba c = ParseColor(hex);
    return contrast::Luminance(c.r * 255, c.g * 255, c.b * 255);
}

// The data pointer leads into the surface's own memory, so it is valid only while the surface
// lives. Rows are stride bytes apart, which can be more than width * 4.
struct Pixels {
    Surface surface;
    int width = 0, height = 0, stride = 0;
    const unsigned char* data = nullptr;
    // Premultiplied BGRA, as cairo keeps it.
    const unsigned char* At(int x, int y) const { return data + y * stride + x * 4; }
};

Pixels ReadPng(const fs::path& path) {
    Pixels p;
    p.surface.reset(cairo_image_surface_create_from_png(path.string().c_str()));
    if (cairo_surface_status(p.surface.get()) != CAIRO_STATUS_SUCCESS)
        throw ContentError("contrast: cannot read " + path.string());
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(p.surface.get());
    p.width = cairo_image_surface_get_width(p.surface.get());
    p.height = cairo_image_surface_get_height(p.surface.get());
    p.stride = cairo_image_surface_get_stride(p.surface.get());
    p.data = cairo_image_surface_get_data(p.surface.get());
    return p;
}

}  // namespace

std::vector<LetterContrast> MeasureTrackContrast(const Paths& paths) {
    const nlohmann::json strokes =
        nlohmann::json::parse(ReadText(paths.resources / "Letters" / "Strokes.json"));
    const double fill = Luminance(strokes["picture"]["trackColor"].get<std::string>());
    const double edge = Luminance(strokes["picture"]["borderColor"].get<std::string>());
    std::vector<LetterContrast> out;
    for (const CharacterSet& set : kSets) {
        for (const char* c = set.characters; *c; ++c) {
            const std::string theme = ThemeOf(*c);
            const Pixels background = ReadPng(paths.resources / "Backgrounds" / (theme + ".png"));
            const Pixels letter = ReadPng(paths.resources / "Letters" /
                                          (std::string(set.folder) + std::string(1, *c) + ".png"));
            // The two 1e9 values are starting points that the first min replaces. The last figure
            // compares the two track colours alone, so it is the same for every letter.
            LetterContrast result{*c, theme, 1e9, 1e9, contrast::Ratio(fill, edge)};
            auto ink = [&](int x, int y) { return letter.At(x, y)[3] > 128; };
            auto scene = [&](int x, int y) {  // opaque: BGRA as is
                const unsigned char* p = background.At(x, y);
                return contrast::Luminance(p[2], p[1], p[0]);
            };
            for (double scale : contrast::kScales) {
                const std::vector<double> ratios =
                    contrast::RingRatios(letter.width, letter.height, ink, background.width,
                                         background.height, scene, scale, edge);
                if (ratios.empty())
                    throw ContentError(std::string("contrast: no outline for ") + *c);
                // The worst size counts: medians of 4.1, 3.6 and 3.9 leave 3.6. The low figure and
                // the median may come from different sizes.
                result.edgeLow = std::min(result.edgeLow, contrast::Percentile(ratios, 0.05));
                result.edgeMedian = std::min(result.edgeMedian, contrast::Percentile(ratios, 0.5));
            }
            out.push_back(result);
        }
    }
    return out;
}

void CheckTrackContrast(const Paths& paths) {
    const std::vector<LetterContrast> results = MeasureTrackContrast(paths);
    std::ostringstream table;
    table << "| Letter | Background | Edge, median | Edge, 5th percentile | Track against edge |\n"
             "| --- | --- | --- | --- | --- |\n";
    std::string failed;
    for (const LetterContrast& r : results) {
        char line[160];
        std::snprintf(line, sizeof line, "| %c | %s | %.2f | %.2f | %.2f |\n", r.letter,
                      r.theme.c_str(), r.edgeMedian, r.edgeLow, r.fill);
        table << line;
        // The unrounded figures are compared, so a ratio just under the limit fails even if the
        // table prints it as equal.
        if (r.edgeLow < contrast::kLeast || r.fill < contrast::kLeast) failed += r.letter;
    }
    const fs::path doc = paths.docs / "content.md";
    std::string text = ReadText(doc);
    const std::string begin = "<!-- track contrast: begin -->\n",
                      end = "<!-- track contrast: end -->";
    const size_t a = text.find(begin), b = text.find(end);
    if (a != std::string::npos && b != std::string::npos && b > a) {
        // Both markers stay in place for the next run to find. With begin (31 characters) at 100
        // and end at 500, the 369 characters from 131 are replaced.
        text.replace(a + begin.size(), b - a - begin.size(), table.str());
        WriteFile(doc, text);
    }
    std::cout << "contrast: " << results.size() << " letters measured on their backgrounds\n";
    if (!failed.empty())
        throw ContentError("contrast: the track of " + failed + " stands under " +
                           std::to_string(contrast::kLeast).substr(0, 3) +
                           ":1 against its background:\n" + table.str());
}

}  // namespace content
