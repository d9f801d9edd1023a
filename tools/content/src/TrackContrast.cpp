#include "TrackContrast.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Catalogue.h"
#include "Image.h"

namespace content {

namespace {

// Background pixels per letter picture pixel where the game page shows them: 0.93 at
// 1280 x 800 and 16:9, less where the background grows to cover a wider screen, up to
// 1.4 when the letter task grows the letter by 1.5. The check covers that range.
constexpr double kScales[] = {0.7, 1.0, 1.45};
// "A few pixels outside the outline", in background pixels.
constexpr int kReach = 4;

double Channel(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}
double Luminance(const std::string& hex) {
    const Rgba c = ParseColor(hex);
    return Luminance(c.r * 255, c.g * 255, c.b * 255);
}
double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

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
    cairo_surface_flush(p.surface.get());
    p.width = cairo_image_surface_get_width(p.surface.get());
    p.height = cairo_image_surface_get_height(p.surface.get());
    p.stride = cairo_image_surface_get_stride(p.surface.get());
    p.data = cairo_image_surface_get_data(p.surface.get());
    return p;
}

double Percentile(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    const auto at = v.begin() + static_cast<long>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// The edge's ratios against the background pixels just outside the letter, with the
// letter at `scale` background pixels per picture pixel.
std::vector<double> RingRatios(const Pixels& letter, const Pixels& background, double scale,
                               double edge) {
    const double cx = background.width / 2.0, cy = background.height / 2.0;
    const double lx = letter.width / 2.0, ly = letter.height / 2.0;
    auto inside = [&](double bx, double by) {
        const int x = static_cast<int>(std::floor((bx - cx) / scale + lx));
        const int y = static_cast<int>(std::floor((by - cy) / scale + ly));
        return x >= 0 && y >= 0 && x < letter.width && y < letter.height &&
               letter.At(x, y)[3] > 128;
    };
    const int x0 = std::max(0, static_cast<int>(cx - lx * scale) - kReach - 1);
    const int x1 = std::min(background.width, static_cast<int>(cx + lx * scale) + kReach + 1);
    const int y0 = std::max(0, static_cast<int>(cy - ly * scale) - kReach - 1);
    const int y1 = std::min(background.height, static_cast<int>(cy + ly * scale) + kReach + 1);
    std::vector<double> ratios;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double bx = x + 0.5, by = y + 0.5;
            if (inside(bx, by)) continue;
            bool near = false;
            for (int dy = -kReach; dy <= kReach && !near; dy += kReach)
                for (int dx = -kReach; dx <= kReach && !near; dx += kReach)
                    near = (dx || dy) && inside(bx + dx, by + dy);
            if (!near) continue;
            const unsigned char* p = background.At(x, y);  // opaque: BGRA as is
            ratios.push_back(Ratio(edge, Luminance(p[2], p[1], p[0])));
        }
    return ratios;
}

}  // namespace

std::vector<LetterContrast> MeasureTrackContrast(const Paths& paths) {
    const nlohmann::json strokes =
        nlohmann::json::parse(ReadText(paths.resources / "Letters" / "Strokes.json"));
    const double fill = Luminance(strokes["picture"]["trackColor"].get<std::string>());
    const double edge = Luminance(strokes["picture"]["borderColor"].get<std::string>());
    std::vector<LetterContrast> out;
    for (const AmbienceGroup& group : kGroups) {
        const Pixels background =
            ReadPng(paths.resources / "Backgrounds" / (std::string(group.theme) + ".png"));
        for (const char* c = group.letters; *c; ++c) {
            const Pixels letter =
                ReadPng(paths.resources / "Letters" / (std::string(1, *c) + ".png"));
            LetterContrast result{*c, group.theme, 1e9, 1e9, Ratio(fill, edge)};
            for (double scale : kScales) {
                std::vector<double> ratios = RingRatios(letter, background, scale, edge);
                if (ratios.empty())
                    throw ContentError(std::string("contrast: no outline for ") + *c);
                result.edgeLow = std::min(result.edgeLow, Percentile(ratios, 0.05));
                result.edgeMedian = std::min(result.edgeMedian, Percentile(ratios, 0.5));
            }
            out.push_back(result);
        }
    }
    std::sort(out.begin(), out.end(),
              [](const LetterContrast& a, const LetterContrast& b) { return a.letter < b.letter; });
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
        if (r.edgeLow < kLeastTrackContrast || r.fill < kLeastTrackContrast) failed += r.letter;
    }
    const fs::path doc = paths.docs / "content.md";
    std::string text = ReadText(doc);
    const std::string begin = "<!-- track contrast: begin -->\n",
                      end = "<!-- track contrast: end -->";
    const size_t a = text.find(begin), b = text.find(end);
    if (a != std::string::npos && b != std::string::npos && b > a) {
        text.replace(a + begin.size(), b - a - begin.size(), table.str());
        WriteFile(doc, text);
    }
    std::cout << "contrast: " << results.size() << " letters measured on their backgrounds\n";
    if (!failed.empty())
        throw ContentError("contrast: the track of " + failed + " stands under " +
                           std::to_string(kLeastTrackContrast).substr(0, 3) +
                           ":1 against its background:\n" + table.str());
}

}  // namespace content
