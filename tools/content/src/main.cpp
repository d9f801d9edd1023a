// twcontent: regenerates the game's letters, pictures, figures and sounds from
// tools/content/sources.
//   twcontent --root REPO [--work DIR]
//             [--only letters,words,sounds,speech,art,localized,patterns,stickers]

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

#include "Generators.h"
#include "Letters.h"
#include "TrackContrast.h"

using namespace content;

// The largest stroke count is kept across all the sets, so the markers wait until the loop is
// over. Letters of 2, 4 and 3 strokes give 4.
void content::GenerateLetters(const Paths& paths) {
    size_t strokes = 0;
    for (const CharacterSet& set : kSets) {
        const std::vector<Letter> letters = ReadLetters(paths.sources / set.source, set.characters);
        for (const Letter& l : letters)
            strokes = std::max(strokes, l.strokes.size());
        WriteLetters(paths, set, letters);
    }
    WriteMarkers(paths, strokes);
}
void content::GenerateWords(const Paths& paths) {
    WriteWordLetters(paths);
}

int main(int argc, char** argv) {
    fs::path root = fs::current_path(), work;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A flag that comes last, with no value after it, fails this test and ends at the usage
        // text with exit code 2.
        if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (a == "--work" && i + 1 < argc) {
            work = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            std::stringstream s(argv[++i]);
            std::string part;
            while (std::getline(s, part, ','))
                only.insert(part);
        } else {
            std::cerr << "usage: twcontent --root REPO [--work DIR] [--only "
                         "letters,words,sounds,speech,art,localized,patterns,stickers]\n";
            return 2;
        }
    }
    // The work folder is settled after all arguments are read, because its default depends on the
    // final root.
    Paths paths{root / "tools/content/sources", root / "assets/Resources", root / "docs",
                work.empty() ? root / "build/content-work" : work};
    fs::create_directories(paths.work);
    // With no names given every stage is wanted. With --only art,words those two run, plus the
    // contrast check that art brings along.
    auto wanted = [&](const std::string& name) { return only.empty() || only.count(name) > 0; };
    try {
        // The order matters: the contrast check reads the letter pictures and backgrounds, and the
        // stickers are cut from the stills the art stage makes. The first exception skips the
        // remaining stages and gives exit code 1; nothing here undoes files already written.
        if (wanted("letters")) GenerateLetters(paths);
        if (wanted("words")) GenerateWords(paths);
        if (wanted("art")) GenerateArt(paths);
        // The letters and the backgrounds meet on the game page: both are checked together.
        if (wanted("letters") || wanted("art")) CheckTrackContrast(paths);
        if (wanted("localized")) GenerateLocalized(paths);
        if (wanted("patterns")) GeneratePatterns(paths);
        if (wanted("stickers")) GenerateStickers(paths);
        if (wanted("sounds")) GenerateSounds(paths);
        if (wanted("speech")) GenerateSpeech(paths);
    } catch (const std::exception& e) {
        std::cerr << "twcontent: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
