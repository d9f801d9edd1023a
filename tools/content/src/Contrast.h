#pragma once
// How well a letter's track stands out on its background, as WCAG contrast ratios.
// Header-only and free of the tool's types, so the content checks measure the shipped
// pictures with exactly the rule the tool checks them by (TrackContrast.cpp).
//
// The letter stands centred on the background at `scale` background pixels per letter
// pixel; the background is sampled at the pixels outside the letter that lie within
// kReach pixels of its ink (along the axes and diagonals), all along its outline.

#include <algorithm>
#include <cmath>
#include <vector>

namespace contrast {

// Background pixels per letter picture pixel where the game page shows a letter: 0.93
// at 1280 x 800 and 16:9, less where the background grows to cover a wider screen, up
// to 1.4 while the letter task grows the letter by 1.5. The checks cover that range.
constexpr double kScales[] = {0.7, 1.0, 1.45};
// "A few pixels outside the outline", in background pixels.
constexpr int kReach = 4;
constexpr double kLeast = 3.0;

inline double Channel(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Relative luminance of 0..255 sRGB values.
inline double Luminance(double r, double g, double b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}
inline double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
// The q-quantile (0.05: the 5th percentile); 0 for none.
inline double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const auto at = v.begin() + static_cast<long>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// The ratios of `edge` (a luminance) against the background just outside the letter.
// `ink(x, y)`: whether the letter picture's pixel is ink; `luminance(x, y)`: the
// background pixel's luminance; both with x and y inside the picture.
template <class Ink, class BackgroundLuminance>
std::vector<double> RingRatios(int letterWidth, int letterHeight, Ink ink, int backgroundWidth,
                               int backgroundHeight, BackgroundLuminance luminance, double scale,
                               double edge) {
    const double cx = backgroundWidth / 2.0, cy = backgroundHeight / 2.0;
    const double lx = letterWidth / 2.0, ly = letterHeight / 2.0;
    auto inside = [&](double bx, double by) {
        const int x = static_cast<int>(std::floor((bx - cx) / scale + lx));
        const int y = static_cast<int>(std::floor((by - cy) / scale + ly));
        return x >= 0 && y >= 0 && x < letterWidth && y < letterHeight && ink(x, y);
    };
    const int x0 = std::max(0, static_cast<int>(cx - lx * scale) - kReach - 1);
    const int x1 = std::min(backgroundWidth, static_cast<int>(cx + lx * scale) + kReach + 1);
    const int y0 = std::max(0, static_cast<int>(cy - ly * scale) - kReach - 1);
    const int y1 = std::min(backgroundHeight, static_cast<int>(cy + ly * scale) + kReach + 1);
    std::vector<double> ratios;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double bx = x + 0.5, by = y + 0.5;
            if (inside(bx, by)) continue;
            bool near = false;
            for (int dy = -kReach; dy <= kReach && !near; dy += kReach)
                for (int dx = -kReach; dx <= kReach && !near; dx += kReach)
                    near = (dx || dy) && inside(bx + dx, by + dy);
            if (near) ratios.push_back(Ratio(edge, luminance(x, y)));
        }
    return ratios;
}

}  // namespace contrast
