#pragma once
// The letters: strokes read from sources/letters.txt (the capitals), letters-small.txt
// and numbers.txt, and everything drawn from them.

#include <array>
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

// A set of characters to trace. Each set keeps its objects in a folder of its own
// ("Letters/Small/a", "Prefabs/Patterns/Numbers/3"), so no two resource names differ
// only by case; the capitals stay where they always were.
struct CharacterSet {
    const char* name;        // "capitals", "small", "numbers"
    const char* source;      // in tools/content/sources
    const char* characters;  // in the order the source lists them
    const char* folder;      // "" or "Small/", "Numbers/"
    const char* sheet;       // the contact sheet in docs/
};
inline const std::array<CharacterSet, 3> kSets = {{
    {"capitals", "letters.txt", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "letters.png"},
    {"small", "letters-small.txt", "abcdefghijklmnopqrstuvwxyz", "Small/", "letters-small.png"},
    {"numbers", "numbers.txt", "0123456789", "Numbers/", "numbers.png"},
}};

// Reads a stroke source that must hold exactly `characters`, in that order.
std::vector<Letter> ReadLetters(const fs::path& file,
                                const std::string& characters = kSets[0].characters);

// A point of a stroke at its own segment parameter (segment i, local u in [0, 1]), the
// same evaluation the game uses: cubic with both facing handles, quadratic with one,
// linear with none.
struct Point {
    double x, y;
};
Point SegmentPoint(const Anchor& a, const Anchor& b, double u);

// A set's pictures, Strokes.json, map letters and contact sheet.
void WriteLetters(const Paths& paths, const CharacterSet& set, const std::vector<Letter>& letters);
// The stroke markers all sets share, numbered 1 .. strokes, and the pen and hint pictures.
void WriteMarkers(const Paths& paths, size_t strokes);
// The word letters the names are spelled with: "Words/Letters" (A .. Z) and
// "Words/Small/Letters" (a .. z).
void WriteWordLetters(const Paths& paths);

}  // namespace content
