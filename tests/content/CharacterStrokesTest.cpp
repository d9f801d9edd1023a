// The small letters and numbers keep the capitals' school print: each character's strokes
// in the taught order and direction, each starting and ending where it is taught, curves
// turning the taught way round, and the small letters on their four-line grid (bodies
// between the baseline and the x-height, ascenders up to the cap height, descenders down
// to the descender line). Read back from the Strokes.json files the game's letters come from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentNames.h"

namespace {

using content_test::kResources;
using nlohmann::json;

// The grid, in letter units (y up).
constexpr double kAscender = 1000, kXHeight = 650, kBaseline = 300, kDescender = 0;

struct Pt {
    double x, y;
};

// A stroke: where it starts and ends, and which way it turns ('+' counter-clockwise,
// '-' clockwise, ' ' not asked: straight strokes and curves that turn both ways).
struct StrokeCase {
    Pt start, end;
    // Left blank, the turn is not checked at all, as for 's', whose two bends wind opposite ways
    // and would largely cancel in a signed area.
    char turn = ' ';
};
// Strokes are listed in drawing order, since CheckSet pairs them with the file's strokes by index.
struct CharacterCase {
    char c;
    std::vector<StrokeCase> strokes;
};

// The entries must follow the order of the letters in the file: CheckSet compares entry i with
// letter i and never searches by character. Coordinates need only be within 25 units of the
// file's, so they can be round figures.
const std::vector<CharacterCase> kSmall = {
    {'a', {{{636, 562}, {636, 388}, '+'}, {{660, kXHeight}, {660, kBaseline}}}},
    {'b', {{{330, kAscender}, {330, kBaseline}}, {{340, 535}, {340, 415}, '-'}}},
    {'c', {{{648, 587}, {648, 363}, '+'}}},
    {'d', {{{636, 562}, {636, 388}, '+'}, {{660, kAscender}, {660, kBaseline}}}},
    {'e', {{{330, 475}, {630, 363}, '+'}}},
    {'f', {{{730, 925}, {450, kBaseline}, '+'}, {{320, kXHeight}, {600, kXHeight}}}},
    {'g', {{{636, 562}, {636, 388}, '+'}, {{660, kXHeight}, {350, 106}, '-'}}},
    {'h', {{{330, kAscender}, {330, kBaseline}}, {{330, 500}, {660, kBaseline}, '-'}}},
    {'i', {{{500, kXHeight}, {500, kBaseline}}, {{500, 860}, {500, 780}}}},
    {'j', {{{560, kXHeight}, {250, 106}, '-'}, {{560, 860}, {560, 780}}}},
    {'k', {{{340, kAscender}, {340, kBaseline}}, {{650, kXHeight}, {670, kBaseline}}}},
    {'l', {{{500, kAscender}, {500, kBaseline}}}},
    {'m',
     {{{220, kXHeight}, {220, kBaseline}},
      {{220, 500}, {480, kBaseline}, '-'},
      {{480, 500}, {740, kBaseline}, '-'}}},
    {'n', {{{330, kXHeight}, {330, kBaseline}}, {{330, 500}, {660, kBaseline}, '-'}}},
    {'o', {{{500, kXHeight}, {500, kXHeight}, '+'}}},
    {'p', {{{330, kXHeight}, {330, kDescender}}, {{340, 535}, {340, 415}, '-'}}},
    {'q', {{{636, 562}, {636, 388}, '+'}, {{660, kXHeight}, {660, kDescender}}}},
    {'r', {{{350, kXHeight}, {350, kBaseline}}, {{350, 500}, {640, 606}, '-'}}},
    {'s', {{{641, 593}, {359, 358}}}},
    {'t', {{{480, 900}, {480, kBaseline}}, {{330, kXHeight}, {630, kXHeight}}}},
    {'u', {{{330, kXHeight}, {660, kXHeight}, '+'}, {{660, kXHeight}, {660, kBaseline}}}},
    {'v', {{{300, kXHeight}, {700, kXHeight}}}},
    {'w', {{{200, kXHeight}, {800, kXHeight}}}},
    {'x', {{{330, kXHeight}, {670, kBaseline}}, {{670, kXHeight}, {330, kBaseline}}}},
    {'y', {{{330, kXHeight}, {500, kBaseline}}, {{670, kXHeight}, {330, kDescender}}}},
    {'z', {{{330, kXHeight}, {670, kBaseline}}}},
};

// '0' and '8' close on themselves, so start and end coincide. For '0' the '+' is what fixes the
// direction; '8' leaves it open because its two loops wind opposite ways.
const std::vector<CharacterCase> kNumbers = {
    {'0', {{{500, 990}, {500, 990}, '+'}}},
    {'1', {{{330, 800}, {520, 0}}}},
    {'2', {{{227, 816}, {800, 0}}}},
    {'3', {{{246, 880}, {220, 145}, '-'}}},
    {'4', {{{620, 1000}, {820, 330}}, {{620, 1000}, {620, 0}}}},
    {'5', {{{300, 1000}, {230, 180}, '-'}, {{300, 1000}, {760, 1000}}}},
    {'6', {{{669, 952}, {255, 382}, '+'}}},
    {'7', {{{220, 1000}, {380, 0}}}},
    {'8', {{{690, 880}, {690, 880}}}},
    {'9', {{{740, 730}, {740, 0}, '+'}}},
};

json Read(const std::string& path) {
    // Exceptions are switched off in the parser, so a file that cannot be opened or parsed comes
    // back as a discarded value. Callers must test is_discarded() before indexing the result.
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

Pt Of(const json& v) {
    return {v[0].get<double>(), v[1].get<double>()};
}

// The game's evaluation of a segment: cubic with both facing handles, quadratic with one,
// straight with none.
Pt SegmentPoint(const json& a, const json& b, double u) {
    const Pt p = Of(a["position"]), q = Of(b["position"]);
    // Handles are offsets from their own anchor, not points on the grid: handle2 leads out of the
    // first anchor and handle1 leads into the second.
    const Pt out = Of(a["handle2"]), in = Of(b["handle1"]);
    // A handle counts as absent when its squared length is at most 1e-10, that is, when it is no
    // longer than 0.00001 units.
    const bool hasOut = out.x * out.x + out.y * out.y > 1e-10,
               hasIn = in.x * in.x + in.y * in.y > 1e-10;
    const double v = 1 - u;
    if (hasOut && hasIn) {
        const Pt c1{p.x + out.x, p.y + out.y}, c2{q.x + in.x, q.y + in.y};
        return {v * v * v * p.x + 3 * u * v * v * c1.x + 3 * u * u * v * c2.x + u * u * u * q.x,
                v * v * v * p.y + 3 * u * v * v * c1.y + 3 * u * u * v * c2.y + u * u * u * q.y};
    }
    if (hasOut || hasIn) {
        // Whichever handle exists becomes the single control point. From (0, 0) to (200, 0) with
        // the control at (100, 100), u = 0.5 gives x = 0.5 * 100 + 0.25 * 200 = 100 and y = 0.5 *
        // 100 = 50.
        const Pt h = hasOut ? Pt{p.x + out.x, p.y + out.y} : Pt{q.x + in.x, q.y + in.y};
        return {v * v * p.x + 2 * u * v * h.x + u * u * q.x,
                v * v * p.y + 2 * u * v * h.y + u * u * q.y};
    }
    return {p.x + (q.x - p.x) * u, p.y + (q.y - p.y) * u};
}

std::vector<Pt> Sample(const json& anchors) {
    std::vector<Pt> pts;
    // Writing i + 1 < size rather than i < size - 1 keeps the unsigned arithmetic from wrapping on
    // an empty list; fewer than two anchors yield no points. Each segment adds 41 points, so an
    // inner anchor appears twice, which changes neither the area nor the extent.
    for (size_t i = 0; i + 1 < anchors.size(); ++i)
        for (int k = 0; k <= 40; ++k)
            pts.push_back(SegmentPoint(anchors[i], anchors[i + 1], k / 40.0));
    return pts;
}

// Twice the signed area the stroke closes with a straight line back to its start.
double SignedArea(const std::vector<Pt>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& s = p[i];
        // The modulo pairs the last point with the first, which adds the closing line.
        const Pt& t = p[(i + 1) % p.size()];
        a += s.x * t.y - t.x * s.y;
    }
    return a;
}

// The folder carries its trailing slash, because it is joined directly into both the file path and
// the expected picture name. A failed ASSERT leaves only this function, and the early ones protect
// the indexing that follows.
void CheckSet(const std::string& folder, const std::vector<CharacterCase>& cases) {
    const json doc = Read(kResources + "Letters/" + folder + "Strokes.json");
    ASSERT_FALSE(doc.is_discarded()) << folder;
    const json& letters = doc["letters"];
    ASSERT_EQ(letters.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const CharacterCase& want = cases[i];
        const json& got = letters[i];
        SCOPED_TRACE(std::string(1, want.c));
        // A character out of place ends the check here, so its strokes are not measured against
        // another character's.
        ASSERT_EQ(got["letter"], std::string(1, want.c));
        EXPECT_EQ(got["picture"], "Letters/" + folder + std::string(1, want.c));
        ASSERT_EQ(got["strokes"].size(), want.strokes.size()) << "strokes";
        for (size_t k = 0; k < want.strokes.size(); ++k) {
            SCOPED_TRACE("stroke " + std::to_string(k + 1));
            const json& anchors = got["strokes"][k]["anchors"];
            const Pt start = Of(anchors.front()["position"]), end = Of(anchors.back()["position"]);
            const StrokeCase& s = want.strokes[k];
            // The tolerance is 25 units each way: a start expected at x = 660 passes from 635 to
            // 685.
            EXPECT_NEAR(start.x, s.start.x, 25);
            EXPECT_NEAR(start.y, s.start.y, 25);
            EXPECT_NEAR(end.x, s.end.x, 25);
            EXPECT_NEAR(end.y, s.end.y, 25);
            if (s.turn != ' ') {
                // Endpoints alone cannot show the direction of a closed stroke: 'o' drawn
                // backwards starts and ends at the same point, and only the sign of the area
                // changes.
                const double area = SignedArea(Sample(anchors));
                // The area is doubled, so the limit stands for 5000 square units. It keeps a
                // nearly straight stroke from passing on the sign of a tiny area.
                EXPECT_GT(std::fabs(area), 10000.0) << "a curve that hardly turns";
                EXPECT_EQ(area > 0 ? '+' : '-', s.turn) << "turning the wrong way round";
            }
        }
    }
}

// Lowest and highest point of a character's strokes.
std::pair<double, double> Extent(const json& letter) {
    // The starting values are inverted so that the first point replaces both. A character without
    // points keeps them and fails the height checks.
    double low = 1e9, high = -1e9;
    for (const json& stroke : letter["strokes"])
        for (const Pt& p : Sample(stroke["anchors"])) {
            // Sampled points are used because a curve can pass beyond its anchors: 'f' starts at
            // 925, yet its hook has to reach 1000.
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
    return {low, high};
}

TEST(CharacterStrokes, SmallLettersInTheirTaughtOrderAndDirection) {
    CheckSet("Small/", kSmall);
}

TEST(CharacterStrokes, NumbersInTheirTaughtOrderAndDirection) {
    CheckSet("Numbers/", kNumbers);
}

TEST(CharacterStrokes, SmallLettersSitOnTheFourLineGrid) {
    const json doc = Read(kResources + "Letters/Small/Strokes.json");
    ASSERT_FALSE(doc.is_discarded());
    const std::string descenders = "gjpqy", ascenders = "bdfhkl";
    // Each letter is judged by its own name here, so the order in the file does not matter.
    for (const json& letter : doc["letters"]) {
        const char c = letter["letter"].get<std::string>()[0];
        SCOPED_TRACE(std::string(1, c));
        const auto [low, high] = Extent(letter);
        // Depth and height are tested separately, since 'j' both descends and carries a dot.
        if (descenders.find(c) != std::string::npos) {
            EXPECT_NEAR(low, kDescender, 30) << "a descender reaches the descender line";
        } else {
            EXPECT_NEAR(low, kBaseline, 5) << "standing on the baseline";
        }
        if (ascenders.find(c) != std::string::npos) {
            EXPECT_NEAR(high, kAscender, 5) << "an ascender reaches the cap height";
        } else if (c == 'i' || c == 'j') {
            EXPECT_GT(high, kXHeight + 100) << "the dot above the x-height";
        } else if (c == 't') {
            // Together the two limits keep the top of 't' between 800 and 950.
            EXPECT_GT(high, kXHeight + 150);
            EXPECT_LT(high, kAscender - 50) << "t is shorter than the ascenders";
        } else {
            EXPECT_NEAR(high, kXHeight, 5) << "the body up to the x-height";
        }
    }
}

TEST(CharacterStrokes, NumbersStandAsTallAsTheCapitals) {
    const json doc = Read(kResources + "Letters/Numbers/Strokes.json");
    ASSERT_FALSE(doc.is_discarded());
    for (const json& number : doc["letters"]) {
        SCOPED_TRACE(number["letter"].get<std::string>());
        const auto [low, high] = Extent(number);
        // The margin of 35 leaves room for round tops such as that of '0', which starts at 990.
        EXPECT_NEAR(low, 0, 35);
        EXPECT_NEAR(high, 1000, 35);
    }
}

}  // namespace
