// The shipped content: every resource the game names is there and well-formed, sounds
// last what they should and loops are seamless, sprite sheets carry the sprites the game
// asks for, and every letter's strokes lie on the track its picture draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/content/src/Loudness.h"
#include "ContentNames.h"
#include "Decoders.h"

namespace {

using content_test::kAnimals;
using content_test::kResources;
using content_test::kSpokenLanguages;
using content_test::kThemes;
using content_test::Picture;
using content_test::Sound;
// Each name is a theme from kThemes with _ambiance added, and becomes part of a file path under
// Sounds/Ambiance/, so the spelling must match the files on disk.
const char* const kAmbiences[6] = {"meadow_ambiance", "river_ambiance", "childroom_ambiance",
                                   "circus_ambiance", "space_ambiance", "sea_shore_ambiance"};

// One-character strings, "A" to "Z" in order. They serve as file names and as sprite names, so
// both must use capitals.
std::vector<std::string> Letters() {
    std::vector<std::string> v;
    for (char c = 'A'; c <= 'Z'; ++c)
        v.emplace_back(1, c);
    return v;
}

// Binary mode keeps line ends as they are on disk, and ParseMeta copes with both kinds. A file
// that can't be opened yields an empty string rather than an error, so each caller has to notice
// that itself.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes the path under Resources/ without its extension. A missing file reads as empty text, which
// is not valid JSON, so parse throws and the calling test fails there.
nlohmann::json ReadJson(const std::string& resource) {
    return nlohmann::json::parse(ReadFile(kResources + resource + ".json"));
}

// ---- sounds ----

struct SoundCase {
    std::string path;  // under Sounds/, no extension
    // Inclusive bounds on the decoded length.
    double minSeconds, maxSeconds;
    // Set for sounds that repeat without a gap. It selects the clips for the seam check and also
    // marks what counts as music or ambience in the loudness comparison.
    bool loop;
};

std::vector<SoundCase> NamedSounds() {
    std::vector<SoundCase> cases;
    std::vector<std::string> keys = Letters();
    for (const char* folder :
         {"VoiceOvers.LetterNames/", "VoiceOvers.AnimalNames/", "VoiceOvers.LetterSounds/"}) {
        for (const std::string& k : keys) {
            // A stop's letter sound is its burst and at most 80 ms of vowel.
            const bool stop = std::string(folder) == "VoiceOvers.LetterSounds/" &&
                              std::string("BCDGHJKPTWY").find(k) != std::string::npos;
            cases.push_back({folder + k, stop ? 0.2 : 0.3, 2.0, false});
        }
        if (std::string(folder) != "VoiceOvers.LetterSounds/") {
            cases.push_back({std::string(folder) + "Z_us", 0.3, 2.0, false});
            cases.push_back({std::string(folder) + "Z_british", 0.3, 2.0, false});
        }
    }
    for (const char* language : kSpokenLanguages)
        for (const std::string& k : keys)
            cases.push_back(
                {std::string("VoiceOvers.LetterNames/") + language + "/" + k, 0.3, 2.0, false});
    // The menu music plays on while a child looks round the title screen and the map: a
    // minute and a half before it repeats.
    cases.push_back({"MainMusic", 90.0, 120.0, true});
    for (const char* a : kAmbiences)
        cases.push_back({std::string("Ambiance/") + a, 10.0, 120.0, true});
    for (int n = 1; n <= 9; ++n)
        cases.push_back({"Effects/Appearing/Appearing" + std::to_string(n), 0.2, 3.0, false});
    // A name letter's sound plays every 0.35 s and cuts the one before short.
    for (int n = 1; n <= 6; ++n)
        cases.push_back({"Effects/NameApearing/type" + std::to_string(n), 0.05, 0.35, false});
    cases.push_back({"Effects/Click", 0.02, 0.3, false});
    for (const std::string& k : keys)
        cases.push_back({"Cartoons/" + k, 3.0, 5.0, false});
    return cases;
}

// Largest distance from zero on either side of the wave. No samples give 0, which the caller's
// lower limit then reports as silent.
double Peak(const Sound& s) {
    double p = 0;
    for (float v : s.samples)
        p = std::max(p, std::fabs(static_cast<double>(v)));
    return p;
}

// A file that is missing or won't decode stops the whole test at that point, since nothing can be
// measured. Wrong lengths and levels are only noted, so one run lists them for all the sounds that
// decode.
TEST(ContentSounds, EveryNamedSoundExistsAndLastsAsLongAsItsUseNeeds) {
    for (const SoundCase& c : NamedSounds()) {
        SCOPED_TRACE(c.path);
        Sound s;
        ASSERT_TRUE(content_test::DecodeOgg(kResources + "Sounds/" + c.path + ".ogg", s))
            << "missing or not Ogg Vorbis";
        EXPECT_GE(s.Seconds(), c.minSeconds);
        EXPECT_LE(s.Seconds(), c.maxSeconds);
        EXPECT_GT(Peak(s), 0.05) << "silent";
        EXPECT_LT(Peak(s), 0.999) << "clipped";
    }
}

// A loop restarts from its first sample: it must end where it begins, or every lap clicks.
TEST(ContentSounds, LoopsEndWhereTheyBegin) {
    for (const SoundCase& c : NamedSounds()) {
        if (!c.loop) continue;
        SCOPED_TRACE(c.path);
        Sound s;
        ASSERT_TRUE(content_test::DecodeOgg(kResources + "Sounds/" + c.path + ".ogg", s));
        ASSERT_GT(s.samples.size(), 2u);
        EXPECT_NEAR(s.samples.front(), s.samples.back(), 0.03);
        // The step across the seam is no larger than the loop's own steps near it.
        double seam = std::fabs(s.samples.front() - s.samples.back());
        // Largest jump between neighbouring samples in the last stretch of the loop, the yardstick
        // for what the ear already hears there.
        double ownStep = 0;
        for (size_t i = s.samples.size() - 200; i < s.samples.size(); ++i)
            ownStep =
                std::max(ownStep, static_cast<double>(std::fabs(s.samples[i] - s.samples[i - 1])));
        // With an own step of 0.01 the seam may be up to 0.025. The small constant leaves room for
        // a loop that ends in near silence, where the own step is almost 0. The limit of 0.03
        // above still holds for loud loops.
        EXPECT_LE(seam, ownStep * 2 + 0.005);
    }
}

// Heard loudness, not peaks: a peak says little about how loud a clip sounds.
TEST(ContentSounds, SpeechIsLouderThanMusicAndAmbience) {
    // Both start beyond any real loudness, so the first clip of each kind replaces them.
    double quietestSpeech = 1e9, loudestMusic = -1e9;
    for (const SoundCase& c : NamedSounds()) {
        Sound s;
        // Skipped without a failure here, because the existence test already fails for the same
        // file.
        if (!content_test::DecodeOgg(kResources + "Sounds/" + c.path + ".ogg", s)) continue;
        double lufs = loudness::Integrated(s.samples.data(), s.samples.size(), s.rate);
        // rfind with position 0 matches only at the start of the path, so this takes in all three
        // voice folders. Effects and cartoons fall into neither group and are not compared.
        if (c.path.rfind("VoiceOvers.", 0) == 0) quietestSpeech = std::min(quietestSpeech, lufs);
        if (c.loop) loudestMusic = std::max(loudestMusic, lufs);
    }
    // The worst pair decides: the quietest spoken clip against the loudest loop. Speech at -18
    // against music at -26 just passes, music at -25 does not. Making one loop louder can
    // therefore fail the test for a single quiet word.
    EXPECT_GE(quietestSpeech - loudestMusic, 8.0);
}

// The count in Strokes.json and the numbered files must change together. With a count of 3, files
// 1, 2 and 3 must decode and file 4 must not exist.
TEST(ContentSounds, TracingVariantsAreExactlyTheCountTheLetterDataGives) {
    nlohmann::json strokes = ReadJson("Letters/Strokes");
    ASSERT_EQ(strokes["letters"].size(), 26u);
    for (const auto& letter : strokes["letters"]) {
        std::string l = letter["letter"];
        // The letter A has its own stem, so its first file is A_grass_trace1, where B's is
        // B_trace1.
        std::string base = l == "A" ? "A_grass_trace" : l + "_trace";
        int count = letter["tracingSoundVariants"];
        SCOPED_TRACE(base);
        ASSERT_GE(count, 1);
        for (int n = 1; n <= count; ++n) {
            Sound s;
            ASSERT_TRUE(content_test::DecodeOgg(
                kResources + "Sounds/Effects/Tracing/" + base + std::to_string(n) + ".ogg", s));
            EXPECT_GE(s.Seconds(), 0.1);
            EXPECT_LE(s.Seconds(), 1.0)
                << "tracing sounds must stay short: the next waits for them";
        }
        EXPECT_FALSE(std::filesystem::exists(kResources + "Sounds/Effects/Tracing/" + base +
                                             std::to_string(count + 1) + ".ogg"))
            << "more variants on disk than the letter data plays";
    }
}

// ---- sprite sheets ----

struct MetaSprite {
    // Kept whole, spaces included, since names such as "VIPER SNAKE" are compared exactly.
    std::string name;
    // The sprite's rectangle in the sheet, in pixels.
    int x = 0, y = 0, width = 0, height = 0;
    // Pixels per unit. It stays 0 when the sprite's own entry doesn't give it, and the sheet test
    // then fails.
    float size = 0;
};

// The meta text subset the game's sprite parser reads: a line holds a key if it contains
// it; a number is the first piece after splitting at the key's characters.
std::string ValueAfter(const std::string& line, const std::string& key) {
    // The key works as a set of characters, not as a word. In "    width: 128" with the key "
    // width: ", everything before the digits is in the set and is skipped while the piece is
    // empty, which leaves "128". This suits numbers only, as they share no characters with the
    // keys. A line with no value gives an empty string, and the caller's stoi or stof throws.
    std::string piece;
    for (char c : line) {
        if (key.find(c) != std::string::npos) {
            if (!piece.empty()) return piece;
        } else {
            piece += c;
        }
    }
    return piece;
}

// Collects fields into one sprite at a time and appends it to out when its height is read. Only an
// explicitly empty list, "sprites: []", returns false. Text with no sprite list at all returns
// true and adds nothing, so the caller must also check the number of sprites.
bool ParseMeta(const std::string& text, std::vector<MetaSprite>& out) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        // Either character ends a line, and empty lines are dropped, so CRLF does not produce
        // blank lines between the real ones.
        if (c == '\r' || c == '\n') {
            if (!cur.empty()) lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last line may lack a line end.
    if (!cur.empty()) lines.push_back(cur);
    // Keys count only after the "sprites:" line. A pixels-per-unit value higher up, which belongs
    // to the whole texture, is passed over, so each sprite must bring its own.
    bool inside = false;
    MetaSprite s;
    for (const std::string& line : lines) {
        auto has = [&](const char* k) { return line.find(k) != std::string::npos; };
        if (inside) {
            if (has("spritePixelsToUnits: ")) {
                s.size = std::stof(ValueAfter(line, "spritePixelsToUnits: "));
                continue;
            }
            if (has("- name: ")) {
                // The rest of the line after the 8 characters of the key. ValueAfter would not do
                // here: it splits at each letter of "name", so "check" would come back as "ch".
                s.name = line.substr(line.find("- name: ") + 8);
                continue;
            }
            // The two leading spaces matter. They keep out pairs written within one line, such as
            // "{x: 0.5, y: 0.5}", where a brace or a single space stands before the letter.
            if (has("  x: ")) {
                s.x = std::stoi(ValueAfter(line, "  x: "));
                continue;
            }
            if (has("  y: ")) {
                s.y = std::stoi(ValueAfter(line, "  y: "));
                continue;
            }
            if (has("  width: ")) {
                s.width = std::stoi(ValueAfter(line, "  width: "));
                continue;
            }
            // Height closes the sprite, so it must be the last of the fields read here. Anything
            // read after it counts towards the next sprite, which starts again from the defaults.
            if (has("  height: ")) {
                s.height = std::stoi(ValueAfter(line, "  height: "));
                out.push_back(s);
                s = MetaSprite();
                continue;
            }
        }
        if (has("sprites:")) {
            if (has("[]")) return false;
            inside = true;
        }
    }
    return true;
}

// What one picture and its meta must satisfy. The path is under Resources/ without an extension;
// the test adds .png and .png.meta.
struct SheetCase {
    std::string path;
    std::vector<std::string> sprites;  // that must be there; empty: the picture's own name
    // Also decides what an empty sprite list means. At 1, the picture's own name is required.
    // Above 1, only the number of sprites is checked and no name is asked for.
    int minSprites = 1;
    int width = 0, height = 0;  // exact size when given
};

// Both ends are included: Named("Start", 1, 4) gives Start1 to Start4.
std::vector<std::string> Named(const std::string& prefix, int from, int to,
                               const std::string& suffix = "") {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i)
        v.push_back(prefix + std::to_string(i) + suffix);
    return v;
}

std::vector<SheetCase> NamedSheets() {
    std::vector<SheetCase> cases;
    std::vector<std::string> letters = Letters(), dotted;
    for (const std::string& l : letters) {
        cases.push_back({"Letters/" + l, {l}});
        dotted.push_back(l + "_dotted");
    }
    // Markers for the most strokes any letter has (E and M have four).
    std::vector<std::string> markers = Named("Start", 1, 4);
    for (const std::string& e : Named("End", 1, 4))
        markers.push_back(e);
    cases.push_back({"Letters/Markers", markers});
    cases.push_back({"Letters/Pen", {"Pen"}});
    cases.push_back({"Letters/HintDot", {"HintDot"}});
    cases.push_back({"Words/Letters", letters});
    // The level buttons navigate with their letter sprite's name.
    cases.push_back({"Map/Letters", letters});
    cases.push_back({"Map/DottedLetters", dotted});
    // The small letters and numbers, each set in a folder of its own.
    for (const auto& [folder, characters] :
         {std::pair<std::string, std::string>{"Small/", "abcdefghijklmnopqrstuvwxyz"},
          {"Numbers/", "0123456789"}}) {
        std::vector<std::string> names, dots;
        for (char c : characters) {
            names.emplace_back(1, c);
            dots.push_back(std::string(1, c) + "_dotted");
            cases.push_back({"Letters/" + folder + c, {std::string(1, c)}});
        }
        cases.push_back({"Map/" + folder + "Letters", names});
        cases.push_back({"Map/" + folder + "DottedLetters", dots});
        if (folder == "Small/") cases.push_back({"Words/Small/Letters", names});
    }
    for (int p = 0; p < 6; ++p)
        cases.push_back({"Map/Scenery" + std::to_string(p), {}, 1, 2048, 1536});
    cases.push_back({"Map/Decor",
                     {"decor_stars", "check", "lock", "butterfly_body", "butterfly_wing_l",
                      "butterfly_wing_r", "bee_body", "bee_wing", "bird_body", "bird_wing"}});
    for (const char* t : kThemes) {
        cases.push_back({std::string("Backgrounds/") + t, {}, 1, 2048, 1536});
        cases.push_back({std::string("Patterns/") + t, {}, 3});
    }
    cases.push_back({"Patterns/Cursor", {"cursor", "spark"}});
    for (const char* a : kAnimals) {
        cases.push_back({std::string("Animals/Stills/") + a, {}});
        cases.push_back({std::string("Animals/Parts/") + a, {}, 3});
    }
    // Wider than a map part: its sides show on screens wider than 1.6:1.
    cases.push_back({"Menu/Background", {}, 1, 3328, 1536});
    cases.push_back({"Menu/Logo", {}});
    cases.push_back({"Menu/Speaker", {"cabinet", "cone", "wave_small", "wave_big", "cross"}});
    std::vector<std::string> buttons;
    for (const char* b : {"play", "home", "back", "more_games", "close", "music_on", "music_off",
                          "sound_on", "sound_off", "wide"}) {
        buttons.push_back(b);
        buttons.push_back(std::string(b) + "_pressed");
    }
    cases.push_back({"UI/Buttons", buttons});
    cases.push_back({"UI/Popup", {"frame", "ribbon"}});
    cases.push_back({"UI/Rate", {"star_full", "star_empty"}});
    cases.push_back({"UI/Hand", {"hand", "hand_press", "tap_ring"}});
    cases.push_back({"ChildLock/Balloon", {"balloon", "1", "2", "3", "second", "seconds"}});
    cases.push_back({"Splash/Splash", {}, 1, 2048, 1536});
    cases.push_back({"Splash/Loading", {}, 1, 2048, 1536});
    cases.push_back({"Splash/LoadingParts", {"paw", "dot"}});
    cases.push_back({"Icon/AppIcon", {}, 1, 512, 512});
    // The pictures with words, in every interface language; the English pair of each
    // word button also in the sheet the scenes name.
    cases.push_back({"Menu/WordButtons",
                     {"btn_play", "btn_play_pressed", "btn_more_games", "btn_more_games_pressed"}});
    for (const char* language : {"English", "German", "French", "Spanish"}) {
        const std::string folder = std::string("LocalizedTextures/") + language + "/Menu/";
        cases.push_back({folder + "Logo", {}, 1, 1000, 240});
        for (const char* b :
             {"btn_play", "btn_play_pressed", "btn_more_games", "btn_more_games_pressed"})
            cases.push_back({folder + b, {}, 1, 420, 150});
        // The balloon's words, and the splash's and loading screen's in their boxes.
        const std::string root = std::string("LocalizedTextures/") + language + "/";
        cases.push_back({root + "ChildLock/second", {}});
        cases.push_back({root + "ChildLock/seconds", {}});
        cases.push_back({root + "Splash/Title", {}, 1, 2048, 400});
        cases.push_back({root + "Splash/Loading", {}, 1, 1200, 220});
    }
    cases.push_back({"Splash/Words/Title", {}, 1, 2048, 400});
    cases.push_back({"Splash/Words/Loading", {}, 1, 1200, 220});
    return cases;
}

TEST(ContentPictures, EverySheetCarriesTheSpritesTheGameAsksFor) {
    for (const SheetCase& c : NamedSheets()) {
        SCOPED_TRACE(c.path);
        Picture pic;
        ASSERT_TRUE(content_test::DecodePng(kResources + c.path + ".png", pic))
            << "missing or not PNG";
        // A width of 0 means the case sets no exact size.
        if (c.width) {
            EXPECT_EQ(pic.width, c.width);
            EXPECT_EQ(pic.height, c.height);
        }
        EXPECT_LE(std::max(pic.width, pic.height), 4096) << "too large for a tablet's textures";
        std::vector<MetaSprite> sprites;
        ASSERT_TRUE(ParseMeta(ReadFile(kResources + c.path + ".png.meta"), sprites))
            << "meta without a sprite list";
        EXPECT_GE(static_cast<int>(sprites.size()), c.minSprites);
        std::set<std::string> names;
        for (const MetaSprite& s : sprites) {
            // insert reports false when the name is already there. Sprites are asked for by name,
            // so two with the same name would be ambiguous.
            EXPECT_TRUE(names.insert(s.name).second) << "sprite '" << s.name << "' twice";
            EXPECT_EQ(s.size, 100.0f) << s.name << ": pixels per unit";
            EXPECT_GT(s.width, 0);
            EXPECT_GT(s.height, 0);
            EXPECT_GE(s.x, 0);
            EXPECT_GE(s.y, 0);
            // Together with the checks for x and y not below 0, this keeps the whole rectangle
            // inside the picture. A sprite may end exactly at the edge.
            EXPECT_LE(s.x + s.width, pic.width) << s.name;
            EXPECT_LE(s.y + s.height, pic.height) << s.name;
        }
        std::vector<std::string> wanted = c.sprites;
        // For "Animals/Stills/VIPER SNAKE" the last part of the path, "VIPER SNAKE", becomes the
        // sprite that must exist. Cases with a higher minimum have no single expected name and are
        // left alone.
        if (wanted.empty() && c.minSprites == 1)
            wanted = {std::filesystem::path(c.path).filename().string()};
        for (const std::string& w : wanted)
            EXPECT_TRUE(names.count(w)) << "no sprite '" << w << "'";
    }
}

TEST(ContentPictures, MapLayoutPlacesEveryLetterOnItsPart) {
    nlohmann::json layout = ReadJson("Map/Layout");
    const int parts[26] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3,
                           3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5};
    ASSERT_EQ(layout["letters"].size(), 26u);
    for (int i = 0; i < 26; ++i) {
        const auto& l = layout["letters"][static_cast<size_t>(i)];
        EXPECT_EQ(l["letter"], std::string(1, static_cast<char>('A' + i)));
        EXPECT_EQ(l["part"], parts[i]) << l["letter"];
        // Measured within the letter's own part, not along the whole map, so the limits are those
        // of one scenery picture.
        double x = l["pixels"][0], y = l["pixels"][1];
        EXPECT_GT(x, 0);
        EXPECT_LT(x, 2048);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, 1536);
    }
}

// The path runs on across the six parts: at every join its edges meet within a pixel,
// so the map scrolls along one unbroken path.
TEST(ContentPictures, MapPathRunsOnAcrossEveryJoin) {
    Picture parts[6];
    for (int p = 0; p < 6; ++p)
        ASSERT_TRUE(content_test::DecodePng(kResources + "Map/Scenery" + std::to_string(p) + ".png",
                                            parts[p]));
    // The rows of the path's brown edge (#c9a26b) in one column: its top and bottom.
    auto edges = [](const Picture& pic, int column, int& top, int& bottom) {
        // Starting values for a column without any path: bottom stays at -1, and the caller
        // asserts on that before it compares anything.
        top = pic.height, bottom = -1;
        for (int y = 0; y < pic.height; ++y) {
            // The three channel differences are added up and must stay below 12. A pixel off by 5,
            // 4 and 2 still counts as edge, one off by 4 in each channel does not.
            const std::uint8_t* c = pic.At(column, y);
            if (std::abs(c[0] - 0xc9) + std::abs(c[1] - 0xa2) + std::abs(c[2] - 0x6b) < 12)
                top = std::min(top, y), bottom = std::max(bottom, y);
        }
    };
    for (int p = 0; p + 1 < 6; ++p) {
        SCOPED_TRACE("join " + std::to_string(p) + "-" + std::to_string(p + 1));
        int leftTop, leftBottom, rightTop, rightBottom;
        // The last column of one part lies next to the first column of the following part when the
        // map scrolls, so these two are compared.
        edges(parts[p], parts[p].width - 1, leftTop, leftBottom);
        edges(parts[p + 1], 0, rightTop, rightBottom);
        ASSERT_GE(leftBottom, 0) << "no path at the right edge";
        ASSERT_GE(rightBottom, 0) << "no path at the left edge";
        EXPECT_LE(std::abs(leftTop - rightTop), 1);
        EXPECT_LE(std::abs(leftBottom - rightBottom), 1);
    }
}

// ---- letters ----

struct Anchor {
    // A point of a stroke in letter units, with y growing upwards. The in and out handles are
    // offsets from the point, not positions of their own; SegmentPoint adds them to x and y.
    double x, y, inX, inY, outX, outY;
};

// Compares the squared length, so a handle shorter than 0.00001 units counts as none. This absorbs
// rounding in the data that would otherwise turn a straight line into a curve.
bool HasHandle(double x, double y) {
    return x * x + y * y >= 1e-10;
}

// The game's segment evaluation: cubic with both facing handles, quadratic with one,
// straight without.
void SegmentPoint(const Anchor& a, const Anchor& b, double u, double& x, double& y) {
    // Only the handles that face each other shape the segment: the out handle of its first anchor
    // and the in handle of its second. The other two belong to the neighbouring segments.
    bool out = HasHandle(a.outX, a.outY), in = HasHandle(b.inX, b.inY);
    double v = 1 - u;
    if (out && in) {
        x = v * v * v * a.x + 3 * u * v * v * (a.x + a.outX) + 3 * u * u * v * (b.x + b.inX) +
            u * u * u * b.x;
        y = v * v * v * a.y + 3 * u * v * v * (a.y + a.outY) + 3 * u * u * v * (b.y + b.inY) +
            u * u * u * b.y;
    } else if (out || in) {
        // The single handle, whichever end it belongs to, becomes the middle control point. From
        // (0, 0) with an out handle of (0, 40) to (100, 0), halfway along gives x = 0.25 * 100 =
        // 25 and y = 0.5 * 40 = 20.
        double hx = out ? a.x + a.outX : b.x + b.inX, hy = out ? a.y + a.outY : b.y + b.inY;
        x = v * v * a.x + 2 * u * v * hx + u * u * b.x;
        y = v * v * a.y + 2 * u * v * hy + u * u * b.y;
    } else {
        x = a.x + (b.x - a.x) * u;
        y = a.y + (b.y - a.y) * u;
    }
}

std::vector<std::vector<Anchor>> StrokesOf(const nlohmann::json& letter) {
    std::vector<std::vector<Anchor>> strokes;
    for (const auto& s : letter["strokes"]) {
        std::vector<Anchor> anchors;
        // handle1 is the incoming handle and handle2 the outgoing one. The values fill Anchor in
        // the order of its fields, so reordering the struct would silently swap them.
        for (const auto& a : s["anchors"])
            anchors.push_back({a["position"][0], a["position"][1], a["handle1"][0], a["handle1"][1],
                               a["handle2"][0], a["handle2"][1]});
        strokes.push_back(anchors);
    }
    return strokes;
}

struct Rgb {
    double r, g, b;
};

// Expects "#rrggbb" and skips the first character: "#c9a26b" becomes 201, 162, 107. Channels stay
// in the range 0 to 255, like the pixels they are compared with.
Rgb Hex(const std::string& h) {
    return {static_cast<double>(std::stoi(h.substr(1, 2), nullptr, 16)),
            static_cast<double>(std::stoi(h.substr(3, 2), nullptr, 16)),
            static_cast<double>(std::stoi(h.substr(5, 2), nullptr, 16))};
}

// On the track: opaque and coloured like the track, the dashed centre line, or a blend of
// the two (antialiased dash edges), never like the border or the background.
bool OnTrack(const Picture& pic, double px, double pyFromBottom, const Rgb& track,
             const Rgb& centre) {
    // Letter data measures y from the bottom, picture rows count from the top. In a picture 1000
    // high, 250.5 from the bottom is row 749.
    int col = static_cast<int>(std::floor(px)),
        row = static_cast<int>(std::floor(pic.height - pyFromBottom));
    // A point outside the picture is a miss, so shifted strokes may run off the edge without
    // reading beyond the pixels.
    if (col < 0 || row < 0 || col >= pic.width || row >= pic.height) return false;
    const std::uint8_t* p = pic.At(col, row);
    // Half-transparent pixels belong to the outer rim of the letter, where the colour alone could
    // still look right.
    if (p[3] < 250) return false;
    double dx = centre.r - track.r, dy = centre.g - track.g, dz = centre.b - track.b;
    // Finds the nearest colour on the line between track and centre colour; t is 0 at the track
    // and 1 at the centre line. With greys of 200 and 100, a pixel of 150, 150, 150 gives t = 0.5
    // and distance 0. A pixel of 150, 170, 150 is about 16 away from its nearest blend and misses
    // the limit of 14. The two colours must differ, since their squared distance is the divisor.
    double t = std::clamp(((p[0] - track.r) * dx + (p[1] - track.g) * dy + (p[2] - track.b) * dz) /
                              (dx * dx + dy * dy + dz * dz),
                          0.0, 1.0);
    double ex = p[0] - (track.r + dx * t), ey = p[1] - (track.g + dy * t),
           ez = p[2] - (track.b + dz * t);
    return std::sqrt(ex * ex + ey * ey + ez * ez) < 14;
}

// How many samples of a letter's strokes, shifted by (dx, dy) letter units, miss the track.
int SamplesOffTrack(const nlohmann::json& doc, const nlohmann::json& letter, const Picture& pic,
                    double dx, double dy, int* total) {
    const auto& picture = doc["picture"];
    // Letter units become pixels as origin + coordinate * scale. The shift is added before
    // scaling, so dx and dy are in letter units as well.
    double scale = picture["pixelsPerLetterUnit"];
    double ox = picture["boxOriginPixels"][0], oy = picture["boxOriginPixels"][1];
    Rgb track = Hex(picture["trackColor"]), centre = Hex(picture["centreLineColor"]);
    int off = 0;
    for (const auto& stroke : StrokesOf(letter))
        for (size_t i = 0; i + 1 < stroke.size(); ++i)
            for (int k = 0; k <= 40; ++k) {
                // Each segment gives 41 samples, both ends included, so a point shared by two
                // segments counts twice. A stroke of three anchors yields 82.
                double x, y;
                SegmentPoint(stroke[i], stroke[i + 1], k / 40.0, x, y);
                // Adds to what the caller passes in, so it must start at 0.
                ++*total;
                if (!OnTrack(pic, ox + (x + dx) * scale, oy + (y + dy) * scale, track, centre))
                    ++off;
            }
    return off;
}

TEST(ContentLetters, EveryStrokeLiesOnItsLettersTrack) {
    nlohmann::json doc = ReadJson("Letters/Strokes");
    ASSERT_EQ(doc["letters"].size(), 26u);
    // In letter units, the unit SamplesOffTrack expects for its shift.
    double trackWidth = doc["picture"]["trackWidth"];
    for (const auto& letter : doc["letters"]) {
        std::string l = letter["letter"];
        SCOPED_TRACE(l);
        Picture pic;
        ASSERT_TRUE(
            content_test::DecodePng(kResources + std::string(letter["picture"]) + ".png", pic));
        EXPECT_EQ(pic.width, static_cast<int>(doc["picture"]["size"][0]));
        EXPECT_EQ(pic.rgba[3], 0) << "the picture's corner is track, not background";
        int total = 0;
        EXPECT_EQ(SamplesOffTrack(doc, letter, pic, 0, 0, &total), 0);
        // One segment alone gives 41 samples. Without this line a letter with no strokes would
        // pass, as none of its zero samples miss.
        EXPECT_GT(total, 40);
        // The same strokes moved by one track width fall off the track: the check sees
        // a picture that does not match its strokes.
        int moved = 0;
        int movedOff = SamplesOffTrack(doc, letter, pic, trackWidth, trackWidth, &moved);
        // More than a tenth must miss. Of 205 samples, integer division gives 20, so at least 21
        // have to be off the track. The share is low because long slanted or wide shapes still
        // overlap their own track after the shift.
        EXPECT_GT(movedOff, moved / 10);
    }
}

TEST(ContentLetters, StrokesAreWrittenTopDownInTheTaughtOrder) {
    nlohmann::json doc = ReadJson("Letters/Strokes");
    std::map<std::string, std::vector<std::vector<Anchor>>> strokes;
    for (const auto& letter : doc["letters"]) {
        // Conversion is shared with the track test, so both see the same strokes, in the order the
        // file lists them. That order is what the checks below rely on.
        strokes[letter["letter"]] = StrokesOf(letter);
        // Every letter starts at the top half of its box.
        EXPECT_GE(strokes[letter["letter"]][0][0].y, 500.0) << letter["letter"];
        for (const auto& s : strokes[letter["letter"]])
            EXPECT_GE(s.size(), 2u);
    }
    // A: left slant down from the apex, right slant down from the apex, crossbar left to right.
    const auto& a = strokes["A"];
    // Asserted before indexing. A letter absent from the data gives an empty list from the map,
    // and the test stops here instead of reading past its end.
    ASSERT_EQ(a.size(), 3u);
    // y grows upwards, so a downward stroke starts with the larger y. Only the first and last
    // anchors are compared; the shape between them is left to the track test.
    EXPECT_GT(a[0].front().y, a[0].back().y);
    EXPECT_GT(a[0].front().x, a[0].back().x);
    EXPECT_GT(a[1].front().y, a[1].back().y);
    EXPECT_LT(a[1].front().x, a[1].back().x);
    // The crossbar must be level; the tolerance covers only floating-point rounding.
    EXPECT_NEAR(a[2].front().y, a[2].back().y, 1e-9);
    EXPECT_LT(a[2].front().x, a[2].back().x);
    // B: the stem first, straight down.
    const auto& b = strokes["B"];
    ASSERT_GE(b.size(), 2u);
    EXPECT_NEAR(b[0].front().x, b[0].back().x, 1e-9);
    EXPECT_GT(b[0].front().y, b[0].back().y);
    // O: one stroke that closes on itself.
    ASSERT_EQ(strokes["O"].size(), 1u);
    // Start and end may differ by half a letter unit on each axis, as a closed curve need not
    // repeat its first point exactly.
    EXPECT_NEAR(strokes["O"][0].front().x, strokes["O"][0].back().x, 0.5);
    EXPECT_NEAR(strokes["O"][0].front().y, strokes["O"][0].back().y, 0.5);
}

}  // namespace
