// The letter objects (Prefabs/Patterns/A .. Z, Small/a .. z, Numbers/0 .. 9) agree with the
// strokes the letter pictures are drawn from: the same anchors and handles in the letter's
// frame, one pattern and two markers per stroke, pieces laid in order along each stroke at
// the spacing that reads as a pattern, the name in the word, the tracing variants.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentNames.h"

namespace {

using content_test::kAnimals;
using content_test::kResources;
using nlohmann::json;

// A stroke coordinate of 750 lands at (750 - 500) * 0.006 = 1.5 world units from the letter's
// centre.
constexpr double kUnit = 0.006;  // world units per letter unit

// Exceptions are off in the parse, so an absent or malformed file comes back as a discarded value;
// callers check is_discarded() before indexing into it.
json Read(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// The fallback is static so that the returned reference outlives the call and a loop over an
// absent list simply runs zero times. Otherwise the reference points into object, which has to
// outlive it.
const json& List(const json& object, const char* key) {
    static const json empty = json::array();
    return object.contains(key) ? object[key] : empty;
}

// Looks at direct children only and returns the first match, or null. The pointer is into the
// caller's tree.
const json* Child(const json& object, const std::string& name) {
    for (const json& c : List(object, "children"))
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// Every object of the tree by id.
void Index(const json& object, std::map<int, const json*>& ids) {
    // Objects and components share one map because a "ref" may name either. The map holds pointers
    // into the parsed tree, so the document must outlive it unchanged. If an id occurs twice, the
    // one visited later wins.
    if (object.contains("id")) ids[object["id"].get<int>()] = &object;
    for (const json& c : List(object, "components"))
        if (c.contains("id")) ids[c["id"].get<int>()] = &c;
    for (const json& c : List(object, "children"))
        Index(c, ids);
}

// A set of letter objects: its folder, its characters, and for each the still shown
// before the cartoon (or none) and the name spelled, with the sheet it is spelled from.
struct SetCase {
    // Joined straight onto the path, so it is empty or ends in a slash.
    std::string folder;
    std::string characters;
    // Both run parallel to characters: entry i belongs to character i.
    std::vector<std::string> stills, names;
    std::string wordSheet;
};

std::vector<SetCase> Sets() {
    SetCase capitals{"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}, {}, "Words/Letters"};
    SetCase small{"Small/", "abcdefghijklmnopqrstuvwxyz", {}, {}, "Words/Small/Letters"};
    // Entries are matched to letters by position, so kAnimals has to follow the alphabet. The
    // small set keeps the same still names and lowers only the spelled word.
    for (const char* a : kAnimals) {
        capitals.stills.push_back(a);
        capitals.names.push_back(a);
        small.stills.push_back(a);
        std::string lower = a;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        small.names.push_back(lower);
    }
    SetCase numbers{
        "Numbers/",
        "0123456789",
        {"", "DUCK", "CAT", "GOAT", "SEAL", "PARROT", "QUAIL", "BEAVER", "HAMSTER", "NEWT"},
        {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
        "Words/Small/Letters"};
    return {capitals, small, numbers};
}

TEST(LetterObjectTest, EveryLetterObjectAgreesWithItsStrokes) {
    for (const SetCase& set : Sets()) {
        const json strokes = Read(kResources + "Letters/" + set.folder + "Strokes.json");
        // A fatal check here or below ends the whole test, so the remaining letters and sets are
        // not looked at.
        ASSERT_FALSE(strokes.is_discarded());
        for (size_t i = 0; i < set.characters.size(); ++i) {
            const std::string letter(1, set.characters[i]);
            SCOPED_TRACE(set.folder + letter);
            const json file =
                Read(kResources + "Prefabs/Patterns/" + set.folder + letter + ".template.json");
            ASSERT_FALSE(file.is_discarded());
            const json& root = file["objects"][0];
            std::map<int, const json*> ids;
            Index(root, ids);
            // The task must be the first component of the root object; every reference followed
            // below starts from its fields.
            const json& task = root["components"][0]["fields"];
            const json& source = strokes["letters"][i];
            // Strokes are picked by index, so this catches a sheet whose letters are in another
            // order before anything is compared.
            ASSERT_EQ(source["letter"], letter);
            EXPECT_EQ(task["SFXSoundsCount"], source["tracingSoundVariants"]);
            // A ref to an id that is not in the tree makes at() throw, which fails the test.
            EXPECT_EQ((*ids.at(task["LetterSprite"]["ref"]))["fields"]["sprite"],
                      "Letters/" + set.folder + letter);
            const json& preview = (*ids.at(task["NextAnimalPreview"]["ref"]))["fields"];
            if (set.stills[i].empty())
                EXPECT_FALSE(preview.contains("sprite"));
            else
                EXPECT_EQ(preview["sprite"], "Animals/Stills/" + set.stills[i]);

            const size_t count = source["strokes"].size();
            // Fatal because the loop below indexes both lists by stroke number.
            ASSERT_EQ(task["Curves"].size(), count);
            ASSERT_EQ(task["WritingPatterns"].size(), count);
            for (size_t k = 0; k < count; ++k) {
                SCOPED_TRACE("stroke " + std::to_string(k + 1));
                const json& want = source["strokes"][k];
                const json& curve = *ids.at(task["Curves"][k]["ref"]);
                const json& points = curve["fields"]["points"];
                ASSERT_EQ(points.size(), want["anchors"].size());
                for (size_t a = 0; a < points.size(); ++a) {
                    const json& anchor = *ids.at(points[a]["ref"]);
                    const json& p = anchor["transform"]["localPosition"];
                    const json& w = want["anchors"][a];
                    // Positions are measured from 500, the centre of the letter's square: 650
                    // becomes 0.9 and 350 becomes -0.9.
                    EXPECT_NEAR(p[0].get<double>(), (w["position"][0].get<double>() - 500) * kUnit,
                                1e-4);
                    EXPECT_NEAR(p[1].get<double>(), (w["position"][1].get<double>() - 500) * kUnit,
                                1e-4);
                    // Handles are offsets from their anchor, so they are scaled but not shifted by
                    // 500.
                    const json& f = anchor["components"][0]["fields"];
                    for (int d = 0; d < 2; ++d) {
                        EXPECT_NEAR(f["handle1"][d].get<double>(),
                                    w["handle1"][d].get<double>() * kUnit, 1e-4);
                        EXPECT_NEAR(f["handle2"][d].get<double>(),
                                    w["handle2"][d].get<double>() * kUnit, 1e-4);
                    }
                }
                // The start marker hangs under the stroke's first anchor and the end marker under
                // its last.
                EXPECT_NE(Child(*ids.at(points[0]["ref"]), want["startMarker"]), nullptr);
                EXPECT_NE(Child(*ids.at(points.back()["ref"]), want["endMarker"]), nullptr);

                // Pieces in order along the stroke, touching but apart.
                const json& parts =
                    (*ids.at(task["WritingPatterns"][k]["ref"]))["fields"]["PatternParts"];
                // Without this a pattern with no pieces would pass, since the loop would check
                // nothing.
                ASSERT_FALSE(parts.empty());
                // Progress must rise strictly from 0, so a first piece at exactly 0 or two pieces
                // at the same progress fail.
                double last = 0;
                const json* prev = nullptr;
                for (const json& ref : parts) {
                    const json& part = *ids.at(ref["ref"]);
                    const double progress = part["fields"]["Progress"].get<double>();
                    EXPECT_GT(progress, last);
                    EXPECT_LT(progress, 1.0);
                    last = progress;
                    // The ref names the component, but the position is on its object. This relies
                    // on the component's id being one above its object's: component 12 sits on
                    // object 11.
                    const int objectId = ref["ref"].get<int>() - 1;  // the part's object
                    const json& at = (*ids.at(objectId))["transform"]["localPosition"];
                    if (prev) {
                        // Distance in the plane to the previous piece: a step of 0.6 across and
                        // 0.2 up gives about 0.63, which is in range.
                        const double d = std::hypot(at[0].get<double>() - (*prev)[0].get<double>(),
                                                    at[1].get<double>() - (*prev)[1].get<double>());
                        EXPECT_GT(d, 0.45);  // chords of a curve run a little short of 0.66
                        EXPECT_LT(d, 0.8);
                    }
                    // Stays valid into the next turn because it points into the parsed file, not
                    // at a copy.
                    prev = &at;
                }
            }

            // The word spells the animal's name.
            const json& word = *ids.at(task["WordController"]["ref"]);
            std::string spelled;
            for (const json& ref : word["fields"]["LetterSprites"]) {
                const json& r = *ids.at(ref["ref"]);
                // A slot with no sprite reads as a space, so an unfilled slot at the end of a word
                // would fail the comparison too.
                if (r["fields"].contains("sprite")) {
                    EXPECT_EQ(r["fields"]["sprite"]["asset"], set.wordSheet);
                    spelled += r["fields"]["sprite"]["name"].get<std::string>();
                } else {
                    spelled += " ";
                }
            }
            // Slots are read in list order and case counts: a small letter's word must match the
            // lowered name.
            EXPECT_EQ(spelled, set.names[i]);
        }
    }
}

}  // namespace
