// Every letter stands out on the background of its theme where the game page shows it:
// its edge at least 3:1 (WCAG contrast ratio) against the scene just outside its outline
// all along it (the 5th percentile), and the cream track at least 3:1 against the edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentNames.h"
#include "Decoders.h"

namespace {

using content_test::kResources;
using content_test::Picture;

// The ambience groups: a letter's theme.
const char* ThemeOf(char letter) {
    const char* const groups[6] = {"AEGIOY", "BDFHJN", "CKMPRTW", "QSV", "LZ", "UX"};
    for (int g = 0; g < 6; ++g)
        if (std::string(groups[g]).find(letter) != std::string::npos)
            return content_test::kThemes[g];
    return "";
}

double Channel(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(double r, double g, double b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

double HexLuminance(const std::string& hex) {
    auto at = [&](int i) {
        return static_cast<double>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16));
    };
    return Luminance(at(0), at(1), at(2));
}

double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The edge's ratios against the background pixels 4 px outside the letter's outline,
// all along it, with the letter centred at `scale` background pixels per picture pixel
// (the game page shows 0.93 at 1280 x 800, less on wider screens, up to 1.4 while the
// letter task grows the letter).
std::vector<double> RingRatios(const Picture& letter, const Picture& background, double scale,
                               double luminance) {
    const double cx = background.width / 2.0, cy = background.height / 2.0;
    const double lx = letter.width / 2.0, ly = letter.height / 2.0;
    auto inside = [&](double bx, double by) {
        const int x = static_cast<int>(std::floor((bx - cx) / scale + lx));
        const int y = static_cast<int>(std::floor((by - cy) / scale + ly));
        return x >= 0 && y >= 0 && x < letter.width && y < letter.height &&
               letter.At(x, y)[3] > 128;
    };
    const int reach = 4;
    std::vector<double> ratios;
    for (int y = 0; y < background.height; ++y)
        for (int x = 0; x < background.width; ++x) {
            if (std::fabs(x - cx) > lx * scale + reach + 1 ||
                std::fabs(y - cy) > ly * scale + reach + 1)
                continue;
            const double bx = x + 0.5, by = y + 0.5;
            if (inside(bx, by)) continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; dy += reach)
                for (int dx = -reach; dx <= reach && !near; dx += reach)
                    near = (dx || dy) && inside(bx + dx, by + dy);
            if (!near) continue;
            const std::uint8_t* p = background.At(x, y);
            ratios.push_back(Ratio(luminance, Luminance(p[0], p[1], p[2])));
        }
    return ratios;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const auto at = v.begin() + static_cast<long>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

TEST(ContentLetters, TrackAndEdgeStandOutOnTheirBackground) {
    std::ifstream in(kResources + "Letters/Strokes.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    const double fill = HexLuminance(doc["picture"]["trackColor"]),
                 edge = HexLuminance(doc["picture"]["borderColor"]);
    EXPECT_GE(Ratio(fill, edge), 3.0) << "the track against its edge";
    Picture backgrounds[6];
    for (int t = 0; t < 6; ++t)
        ASSERT_TRUE(content_test::DecodePng(
            kResources + "Backgrounds/" + content_test::kThemes[t] + ".png", backgrounds[t]));
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::string theme = ThemeOf(c);
        SCOPED_TRACE(std::string(1, c) + " on " + theme);
        Picture letter;
        ASSERT_TRUE(
            content_test::DecodePng(kResources + "Letters/" + std::string(1, c) + ".png", letter));
        const Picture* background = nullptr;
        for (int t = 0; t < 6; ++t)
            if (theme == content_test::kThemes[t]) background = &backgrounds[t];
        ASSERT_NE(background, nullptr);
        for (double scale : {0.7, 1.0, 1.45}) {
            const std::vector<double> ratios = RingRatios(letter, *background, scale, edge);
            ASSERT_GT(ratios.size(), 1000u) << "the outline sampled";
            const double low = Percentile(ratios, 0.05), median = Percentile(ratios, 0.5);
            EXPECT_GE(low, 3.0) << "the edge's 5th percentile at scale " << scale;
            std::printf("contrast %c on %s at %.2f: edge median %.2f, 5th percentile %.2f\n", c,
                        theme.c_str(), scale, median, low);
        }
    }
}

}  // namespace
