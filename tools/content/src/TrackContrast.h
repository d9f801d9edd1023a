#pragma once
// How well each letter's track stands out where the game shows it: the letter picture
// over its theme's background, centred as the game page shows them, at the sizes the
// page gives them on every screen (TrackContrast.cpp). The scene is sampled a few pixels
// outside the letter's outline, all along it; the edge's WCAG contrast ratio against
// those pixels gives a median and a 5th percentile per letter, and the track's fill is
// compared with the edge it sits in (or the scene, when that is better).

#include <string>
#include <vector>

#include "Common.h"

namespace content {

struct LetterContrast {
    char letter = 'A';
    std::string theme;
    double edgeMedian = 0, edgeLow = 0;  // 5th percentile; each the worst of the sizes
    double fill = 0;
};

// Reads every set's letter pictures (Letters/A, Letters/Small/a, Letters/Numbers/0 ..),
// Letters/Strokes.json and Backgrounds/THEME from the resources; capitals, small
// letters, then numbers, each in its order.
std::vector<LetterContrast> MeasureTrackContrast(const Paths& paths);
// Measures, writes the table between the contrast markers of docs/content.md, and fails
// (ContentError naming the letters) when an edge's 5th percentile or a fill is under
// contrast::kLeast (Contrast.h).
void CheckTrackContrast(const Paths& paths);

}  // namespace content
