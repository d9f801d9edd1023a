// Every letter stands out on the background of its theme where the game page shows it:
// its edge at least 3:1 (WCAG contrast ratio) against the scene just outside its outline
// all along it (the 5th percentile), and the cream track at least 3:1 against the edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../tools/content/src/Contrast.h"
#include "ContentNames.h"
#include "Decoders.h"

namespace {

using content_test::kResources;
using content_test::Picture;

// The ambience groups: a letter's theme; a small letter has its capital's, every number
// the meadow.
const char* ThemeOf(char letter) {
    if (letter >= '0' && letter <= '9') return "meadow";
    // Digits have already returned, so this folds only letters: 'q' becomes 'Q' and shares its
    // capital's group. The cast matters because toupper is undefined for negative char values.
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // A group's position is its index into kThemes, so the two orders must stay in step: 'Q' is in
    // groups[3], which gives "circus". Each capital stands in exactly one group.
    const char* const groups[6] = {"AEGIOY", "BDFHJN", "CKMPRTW", "QSV", "LZ", "UX"};
    for (int g = 0; g < 6; ++g)
        if (std::string(groups[g]).find(letter) != std::string::npos)
            return content_test::kThemes[g];
    return "";
}

// Takes "#rrggbb": channel i starts at character 1 + 2 * i, so the green of "#c9a26b" is read at 3
// as "a2", 162. Text that is not hex makes stoi throw.
double HexLuminance(const std::string& hex) {
    auto at = [&](int i) {
        return static_cast<double>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16));
    };
    return contrast::Luminance(at(0), at(1), at(2));
}

// The letter's picture gives only its outline, through alpha; the edge colour compared with the
// scene comes from the stroke data.
TEST(ContentLetters, TrackAndEdgeStandOutOnTheirBackground) {
    std::ifstream in(kResources + "Letters/Strokes.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    const double fill = HexLuminance(doc["picture"]["trackColor"]),
                 edge = HexLuminance(doc["picture"]["borderColor"]);
    EXPECT_GE(contrast::Ratio(fill, edge), contrast::kLeast) << "the track against its edge";
    // Decoded once, since the 62 pictures share these six.
    Picture backgrounds[6];
    for (int t = 0; t < 6; ++t)
        ASSERT_TRUE(content_test::DecodePng(
            kResources + "Backgrounds/" + content_test::kThemes[t] + ".png", backgrounds[t]));
    std::vector<std::string> pictures;
    for (char c = 'A'; c <= 'Z'; ++c) {
        pictures.push_back(std::string(1, c));
        pictures.push_back("Small/" + std::string(1, static_cast<char>(std::tolower(c))));
    }
    for (char c = '0'; c <= '9'; ++c)
        pictures.push_back("Numbers/" + std::string(1, c));
    for (const std::string& name : pictures) {
        // The last character is the letter itself in every folder: "Small/q" gives 'q',
        // "Numbers/7" gives '7'.
        const char c = name.back();
        std::string theme = ThemeOf(c);
        SCOPED_TRACE(name + " on " + theme);
        Picture letter;
        ASSERT_TRUE(content_test::DecodePng(kResources + "Letters/" + name + ".png", letter));
        const Picture* background = nullptr;
        for (int t = 0; t < 6; ++t)
            if (theme == content_test::kThemes[t]) background = &backgrounds[t];
        // The scene lambda dereferences this pointer, so a theme that matches no background must
        // stop the test here.
        ASSERT_NE(background, nullptr);
        // Pixels at half alpha or less count as outside the letter, which leaves the faint part of
        // a soft edge out of the outline.
        auto ink = [&](int x, int y) { return letter.At(x, y)[3] > 128; };
        auto scene = [&](int x, int y) {
            const std::uint8_t* p = background->At(x, y);
            return contrast::Luminance(p[0], p[1], p[2]);
        };
        for (double scale : contrast::kScales) {
            const std::vector<double> ratios =
                contrast::RingRatios(letter.width, letter.height, ink, background->width,
                                     background->height, scene, scale, edge);
            // A percentile of few or no samples would say nothing, so this stops the test before
            // one is taken.
            ASSERT_GT(ratios.size(), 1000u) << "the outline sampled";
            // A percentile instead of the minimum lets a few isolated scene pixels fall below the
            // limit without failing the letter.
            const double low = contrast::Percentile(ratios, 0.05);
            EXPECT_GE(low, contrast::kLeast) << "the edge's 5th percentile at scale " << scale;
            std::printf("contrast %c on %s at %.2f: edge median %.2f, 5th percentile %.2f\n", c,
                        theme.c_str(), scale, contrast::Percentile(ratios, 0.5), low);
        }
    }
}

}  // namespace
