#pragma once
// The parents' corner's two panels on a short wide screen (a phone held sideways): the
// page's canvas shrinks to the screen's height there, which would draw the grown-ups'
// texts under MinTextPixels. Then the settings panel grows until its smallest row text
// reads at MinTextPixels, the progress panel takes the rest of the screen's width and
// draws its texts at that size, and both reach down to just above the letter strip
// (LetterStripReserve of the canvas's height), which leaves the settings room for more
// rows. Screens where every text already reads keep the designed layout untouched.
// Fit is cheap while the screen and the canvas keep their size; a missing panel is
// logged once.

#include <vector>

#include "platform/math/Vector.h"

namespace tw {

class Entity;
class RectTransform;
class UIText;

class ParentsCornerLayout {
public:
    float MinTextPixels = 12;
    float LetterStripReserve = 0.27f;  // of the canvas's height, from the bottom
    float SideMargin = 60;             // canvas units left and right of the panels

    // Lays out the panels "SettingsPanel" and "ProgressPanel" under `page` (the page's
    // canvas root) for the current screen.
    void Fit(Entity* page);

private:
    struct Designed {
        RectTransform* rect = nullptr;
        Vector2 size, position;
    };
    bool Remember(Entity* page);

    Designed _settings, _progress;
    std::vector<std::pair<UIText*, int>> _progressFonts;
    Vector2 _fittedFor{-1, -1};
    float _fittedScale = -1;
    bool _remembered = false, _missing = false;
};

}  // namespace tw
