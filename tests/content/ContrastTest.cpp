// Every letter stands out on the background of its theme: the cream track against the
// background pixels round the letter (WCAG contrast ratio at least 1.5), its edge at
// least 3. The letter picture stands centred on the background at its own size.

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

// The 5th percentile of the ratio over the background pixels within 6 px of the letter:
// a few stray pixels of decoration may come close, the letter's surroundings may not.
double ContrastRoundLetter(const Picture& letter, const Picture& background, double luminance) {
    int x0 = (background.width - letter.width) / 2, y0 = (background.height - letter.height) / 2;
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < letter.width && y < letter.height &&
               letter.At(x, y)[3] > 128;
    };
    std::vector<double> ratios;
    const int reach = 6;
    for (int y = 0; y < letter.height; ++y)
        for (int x = 0; x < letter.width; ++x) {
            if (inside(x, y)) continue;
            if (!inside(x - reach, y) && !inside(x + reach, y) && !inside(x, y - reach) &&
                !inside(x, y + reach))
                continue;
            const std::uint8_t* p = background.At(x0 + x, y0 + y);
            ratios.push_back(Ratio(luminance, Luminance(p[0], p[1], p[2])));
        }
    if (ratios.empty()) return 0;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 20),
                     ratios.end());
    return ratios[ratios.size() / 20];
}

TEST(ContentLetters, TrackAndEdgeStandOutOnTheirBackground) {
    std::ifstream in(kResources + "Letters/Strokes.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    double fill = HexLuminance(doc["picture"]["trackColor"]),
           edge = HexLuminance(doc["picture"]["borderColor"]);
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
        double fillRatio = ContrastRoundLetter(letter, *background, fill);
        double edgeRatio = ContrastRoundLetter(letter, *background, edge);
        EXPECT_GE(fillRatio, 1.5);
        EXPECT_GE(edgeRatio, 3.0);
        std::printf("contrast %c on %s: track %.2f, edge %.2f\n", c, theme.c_str(), fillRatio,
                    edgeRatio);
    }
}

}  // namespace
