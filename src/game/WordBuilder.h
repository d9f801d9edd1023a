#pragma once
// Makes the word object of a catalogue name at run time, the way a letter's pattern
// object carries it: "Word NAME" with a WordController at WordScale, the first letter on
// the word's origin and the rest under "Moving Part", every letter a sprite of the
// word-letter sheet "Words/Letters" (sprites "A" .. "Z", 2.41 units high at scale 1).
// A space becomes a renderer without a sprite; the name's last space is the muted sprite
// (its turn is silent). At WordScale the widest name (WOODPECKER) spans 11.25 units, so
// every name fits the game's camera (orthographic size 5) on 4:3 (13.3 units wide) and
// wider screens.
//
// A character the sheet lacks gets a renderer without a sprite and an error line; the
// rest of the word still shows. The controller is created once its fields are set, so
// its creation step sees them.

#include <string_view>

#include "platform/math/Vector.h"

namespace tw {

class Entity;
class WordController;

struct WordBuilder {
    static constexpr float WordScale = 0.5f;
    static constexpr std::string_view LettersSheet = "Words/Letters";
    static constexpr int LetterSortingOrder = 20;

    // The word of `name` under `parent` (none: a root object) at `localPosition`.
    static WordController* Build(Entity* parent, std::string_view name, Vector3 localPosition = {});
};

}  // namespace tw
