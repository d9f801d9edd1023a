#pragma once
// The generator's parts; each writes its own assets and can run alone (--only NAME).

#include "Common.h"

namespace content {

void GenerateLetters(const Paths& paths);    // letters, markers, pen, map letters, contact sheet
void GenerateWords(const Paths& paths);      // the word letters of the animal names
void GenerateSounds(const Paths& paths);     // music, ambience, tracing, effects, cartoons
void GenerateSpeech(const Paths& paths);     // voice-overs: Piper, or Festival without it
void GenerateArt(const Paths& paths);        // animals, scenery, interface, figures
void GenerateLocalized(const Paths& paths);  // pictures with words, per interface language
void GeneratePatterns(const Paths& paths);   // the letters' objects (templates)
void GenerateStickers(const Paths& paths);   // the sticker book's stickers, from the stills

}  // namespace content
