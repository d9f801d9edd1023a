#pragma once
// The letters: strokes read from sources/letters.txt, and everything drawn from them.

#include <string>
#include <vector>

#include "Common.h"

namespace content {

struct Anchor {
    double x = 0, y = 0;
    double inX = 0, inY = 0;    // handle1: incoming, offset from the anchor
    double outX = 0, outY = 0;  // handle2: outgoing
};

struct Stroke {
    std::string note;
    std::vector<Anchor> anchors;
};

struct Letter {
    char letter = 'A';
    int variants = 3;
    std::vector<Stroke> strokes;
};

// Letter box units: 0..1000 on both axes, y up.
constexpr double kLetterBox = 1000.0;
constexpr double kTrackWidth = 120.0;     // letter units
constexpr double kPictureMargin = 120.0;  // letter units around the box
constexpr double kPictureScale = 0.6;     // picture pixels per letter unit
// The letter picture's colours (the checks read them back from Strokes.json): a cream
// track in a wide, almost black-brown edge, which stands at least 3:1 against every
// board (TrackContrast.cpp measures it) and more than 10:1 against the track.
inline const char* const kTrackColor = "#FFF4D6";
inline const char* const kBorderColor = "#3D2B1F";
constexpr double kBorderWidth = 14.0;  // letter units, each side

std::vector<Letter> ReadLetters(const fs::path& file);

// A point of a stroke at its own segment parameter (segment i, local u in [0, 1]), the
// same evaluation the game uses: cubic with both facing handles, quadratic with one,
// linear with none.
struct Point {
    double x, y;
};
Point SegmentPoint(const Anchor& a, const Anchor& b, double u);

void WriteLetters(const Paths& paths, const std::vector<Letter>& letters);
void WriteWordLetters(const Paths& paths);

}  // namespace content
