// The word controller on catalogue words: the row's gaps and centring (short, long and
// spaced names, and a word away from the origin), every name inside 4:3 and 16:9
// screens of the game's camera, the first letter's fade over the pattern frame by frame
// and the hand-over to the name animation, the slide out, stopping, bad word data, and a
// headless picture of a finished word.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "animation/Storyboard.h"
#include "game/LetterAnimationsBase.h"
#include "game/LetterData.h"
#include "game/WordBuilder.h"
#include "game/WordController.h"
#include "game/WordFixture.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Image.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "support/Screenshots.h"

namespace tw::test {
namespace {

class WordControllerTest : public WordFixture {
protected:
    LetterAnimationsBase* Style(int n) {
        return engine->Assets().Load<LetterAnimationsBase>("NameAnimations/LetterAnimation" +
                                                           std::to_string(n));
    }
    // Lays `name` out at `at` with style `style` and runs it to its end.
    WordController* Spell(const std::string& name, Vector3 at = {}, int style = 2) {
        WordController* word = WordBuilder::Build(nullptr, name, at);
        word->LetterAnimation = Style(style);
        finished = 0;
        returned = word->InitWord([this] { ++finished; });
        word->StartAnimation(0.0f, {}, {});
        Steps(64 + static_cast<int>(name.size()) * 23 + 40);
        return word;
    }
    // The image letters' world boxes, in reading order, with the spaces before each.
    struct Box {
        float left, right, bottom, top;
        int spacesBefore;
    };
    static std::vector<Box> Boxes(const WordController* word) {
        std::vector<Box> boxes;
        int spaces = 0;
        for (const auto& letter : word->LetterSprites) {
            if (!letter->sprite) {
                ++spaces;
                continue;
            }
            const Bounds b = letter->GetBounds();
            boxes.push_back({b.Min().x, b.Max().x, b.Min().y, b.Max().y, spaces});
            spaces = 0;
        }
        return boxes;
    }

    int finished = 0;
    Vector3 returned;
};

struct LayoutCase {
    std::string name;
    Vector3 at;
    float totalWidth;  // 0.5 x the letters' widths + 0.25 per gap
};

TEST_F(WordControllerTest, TheRowHasItsGapsAndIsCentredOnTheWordsPlace) {
    const std::vector<LayoutCase> cases = {
        {"CAT", {0, 0, 0}, 0.5f * (1.73f + 1.94f + 1.73f) + 2 * 0.25f},
        {"WOODPECKER", {0, 0, 0}, 0.5f * 18.0f + 9 * 0.25f},
        {"X RAY FISH", {0, 0, 0}, 0.5f * 13.48f + 9 * 0.25f},
        {"CAT", {3, -1, 0}, 3.2f},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name + " at x " + std::to_string(c.at.x));
        WordController* word = Spell(c.name, c.at);
        EXPECT_EQ(finished, 1);
        EXPECT_NEAR(word->TotalWidth(), c.totalWidth, 1e-4f);
        const std::vector<Box> boxes = Boxes(word);
        ASSERT_FALSE(boxes.empty());
        EXPECT_NEAR(boxes.front().left, c.at.x - c.totalWidth / 2, 1e-4f);
        EXPECT_NEAR(boxes.back().right, c.at.x + c.totalWidth / 2, 1e-4f);
        for (size_t i = 1; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].left - boxes[i - 1].right, 0.25f * (1 + boxes[i].spacesBefore),
                        1e-4f)
                << "before letter " << i;
            EXPECT_NEAR(boxes[i].bottom, boxes[0].bottom, 1e-4f);
            EXPECT_NEAR(boxes[i].top - boxes[i].bottom, 2.41f * WordBuilder::WordScale, 1e-4f);
        }
        EXPECT_NEAR(boxes[0].bottom + boxes[0].top, 2 * c.at.y, 1e-4f);
        // InitWord answered the first letter's centre, where it shows.
        EXPECT_NEAR(returned.x, (boxes[0].left + boxes[0].right) / 2, 1e-4f);
        EXPECT_NEAR(returned.y, c.at.y, 1e-4f);
        Destroy(word->GetEntity());
        Step();
    }
}

TEST(WordLayoutTest, EveryNameFitsFourThreeAndSixteenNineScreens) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EngineOptions o;
        o.screenWidth = w;
        o.screenHeight = h;
        Engine engine(o);
        Entity* cam = Entity::Create("Main Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;  // the game's camera
        engine.Step();
        float widest = 0;
        for (std::string_view name : LetterData::Names()) {
            WordController* word = WordBuilder::Build(nullptr, name);
            LogCapture quiet;  // no name animation here
            word->InitWord({});
            widest = std::max(widest, word->TotalWidth());
            for (const auto& letter : word->LetterSprites) {
                letter->GetTransform()->SetLocalScale({1, 1, 1});
                const Bounds b = letter->GetBounds();
                for (Vector3 corner : {b.Min(), b.Max()}) {
                    const Vector3 s = Camera::Main()->WorldToScreenPoint(corner);
                    EXPECT_GE(s.x, 0.0f) << name;
                    EXPECT_LE(s.x, static_cast<float>(w)) << name;
                    EXPECT_GE(s.y, 0.0f) << name;
                    EXPECT_LE(s.y, static_cast<float>(h)) << name;
                }
            }
            DestroyImmediate(word->GetEntity());
        }
        // WOODPECKER is the widest name and keeps a margin on the narrower screen.
        EXPECT_NEAR(widest, 11.25f, 1e-4f);
    }
}

// At 64 frames a second: the 1 s wait ends in frame 64, the fade's storyboard starts in
// frame 65 and reaches 1 at 0.8 s (frame 116), completes in 117 and hands over; the name
// animation ticks from frame 118.
TEST_F(WordControllerTest, TheFirstLetterFadesInOverThePatternThenTheNameAppears) {
    Entity* pattern = Entity::Create("Pattern");
    auto* piece = Entity::Create("Piece", pattern)->AddComponent<SkeletonAnimation>();
    piece->skeletonData = engine->Assets().Load<SkeletonData>("Patterns/Figures/flower1");
    ASSERT_NE(piece->skeletonData, nullptr);
    Material* material = Material::Create();
    WordController* word = WordBuilder::Build(pattern, "CAT");
    word->LetterAnimation = Style(1);
    word->InitWord([this] { ++finished; });
    word->StartAnimation(1.0f, material, WordController::FindSkeletonAnimations(pattern));

    SpriteRenderer* first = word->LetterSprites[0].Get();
    Transform* second = word->LetterSprites[1]->GetTransform();
    std::optional<int> fadeStart, fadeEnd, nameStart;
    for (int frame = 1; frame <= 180; ++frame) {
        Step();
        const float a = first->color.a;
        EXPECT_FLOAT_EQ(material->color.a, 1 - a) << frame;
        EXPECT_FLOAT_EQ(piece->GetAlpha(), 1 - a) << frame;
        if (a > 0 && !fadeStart) fadeStart = frame;
        if (a == 1 && !fadeEnd) fadeEnd = frame;
        if (second->GetLocalScale().x != 0 && !nameStart) nameStart = frame;
        if (frame == 90) {
            EXPECT_NEAR(a, (90 - 64) / 64.0f / 0.8f, 1e-4f);
        }
    }
    EXPECT_EQ(fadeStart, 65);
    EXPECT_EQ(fadeEnd, 116);
    EXPECT_EQ(nameStart, 118);
    EXPECT_EQ(finished, 1);

    // The slide out: from where the word stands to y -12 over 1 s.
    Transform* t = word->GetTransform();
    const float y0 = t->GetPosition().y;
    const float x0 = t->GetPosition().x;
    word->HideText();
    Steps(32);
    EXPECT_NEAR(t->GetPosition().y, y0 + (WordController::HiddenY - y0) / 2, 1e-4f);
    Steps(40);
    EXPECT_FLOAT_EQ(t->GetPosition().y, WordController::HiddenY);
    EXPECT_FLOAT_EQ(t->GetPosition().x, x0);
}

TEST_F(WordControllerTest, StoppingOrDestroyingTheWordEndsWhatItStarted) {
    // During the 1 s wait: the fade never starts and the finish never comes.
    WordController* word = WordBuilder::Build(nullptr, "YAK");
    LetterAnimationsBase* style = Style(4);
    word->LetterAnimation = style;
    word->InitWord([this] { ++finished; });
    word->StartAnimation(1.0f, {}, {});
    Steps(30);
    word->StopAnimations();
    Steps(200);
    EXPECT_EQ(word->LetterSprites[0]->color.a, 0.0f);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(style->AnimatingStoryboard, nullptr);

    // Destroyed while its name appears: the name's storyboard on the entry object goes too.
    WordController* other = WordBuilder::Build(nullptr, "ZEBRA");
    other->LetterAnimation = style;
    other->InitWord([this] { ++finished; });
    other->StartAnimation(0.0f, {}, {});
    Steps(64);
    ASSERT_NE(style->AnimatingStoryboard, nullptr);
    Destroy(other->GetEntity());
    Steps(120);
    EXPECT_EQ(style->AnimatingStoryboard, nullptr);
    EXPECT_EQ(finished, 0);
}

TEST_F(WordControllerTest, BadWordDataIsLoggedAndTheWordStillShows) {
    LogCapture log;
    // A letter the sheet lacks keeps an empty place; the rest shows.
    WordController* word = Spell("CA7T");
    EXPECT_TRUE(log.Contains(
        "WordBuilder: the word-letter sheet has no letter '7' for \"CA7T\"; its place stays empty",
        LogLevel::Error));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(word->LetterSprites[3]->GetTransform()->GetLocalScale().x, 1.0f);
    DestroyImmediate(word->GetEntity());

    // An empty style list: no name animation; the letters show when the fade ends.
    Random random(1);
    WordController* plain = WordBuilder::Build(nullptr, "SEAL");
    plain->LetterAnimation = LetterAnimationsBase::PickOne({}, random);
    log.Clear();
    plain->InitWord([this] { ++finished; });
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    plain->StartAnimation(0.0f, {}, {});
    Steps(60);
    EXPECT_EQ(finished, 2);
    for (const auto& letter : plain->LetterSprites)
        EXPECT_EQ(letter->GetTransform()->GetLocalScale().x, 1.0f);
    DestroyImmediate(plain->GetEntity());

    // A style file without its curve loads, logs at the start and slides linearly; one
    // with a misspelt field is refused with the field's name.
    std::string error;
    std::unique_ptr<DesignerAsset> bare = SceneFileReader::ReadDesignerAsset(
        R"({"format": "tracewild-asset", "version": 1, "type": "LetterAnimation6",
            "fields": {"AnimationIndex": 6}})",
        "NameAnimations/Bare.asset.json", error);
    ASSERT_NE(bare, nullptr) << error;
    std::unique_ptr<DesignerAsset> misspelt = SceneFileReader::ReadDesignerAsset(
        R"({"format": "tracewild-asset", "version": 1, "type": "LetterAnimation6",
            "fields": {"Animation6Curv": [[0, 0], [1, 1]]}})",
        "NameAnimations/Misspelt.asset.json", error);
    EXPECT_EQ(misspelt, nullptr);
    EXPECT_NE(error.find("Animation6Curv"), std::string::npos) << error;
    log.Clear();
    WordController* sliding = WordBuilder::Build(nullptr, "GOAT");
    sliding->LetterAnimation = static_cast<LetterAnimationsBase*>(bare.get());
    sliding->InitWord([this] { ++finished; });
    EXPECT_TRUE(log.ContainsFragment("Animation6Curve has no keys"));
    sliding->StartAnimation(0.0f, {}, {});
    Steps(200);
    EXPECT_EQ(finished, 3);

    // Without its moving part the letters are placed one by one, in the same row.
    WordController* loose = WordBuilder::Build(nullptr, "CAT");
    loose->MovingPart = nullptr;
    loose->LetterAnimation = Style(2);
    log.Clear();
    loose->InitWord({});
    EXPECT_TRUE(log.ContainsFragment("MovingPart is not set"));
    for (const auto& letter : loose->LetterSprites)
        letter->GetTransform()->SetLocalScale({1, 1, 1});
    const std::vector<Box> boxes = Boxes(loose);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NEAR(boxes[0].left, -1.6f, 1e-4f);
    EXPECT_NEAR(boxes[1].left - boxes[0].right, 0.25f, 1e-4f);
    EXPECT_NEAR(boxes[2].right, 1.6f, 1e-4f);
    EXPECT_NEAR(boxes[2].bottom, boxes[0].bottom, 1e-4f);

    // A word without letters says so and does not throw.
    log.Clear();
    Entity* empty = Entity::Create("Empty");
    WordController* none = empty->AddComponent<WordController>();
    none->InitWord({});
    EXPECT_TRUE(log.ContainsFragment("LetterSprites[0]"));
}

TEST_F(WordControllerTest, AFinishedWordOnScreen) {
    Entity* cam = Entity::Create("Main Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color(0.56f, 0.83f, 0.96f, 1);
    WordController* word = Spell("ANTELOPE", {0, 1, 0}, 5);
    ASSERT_EQ(finished, 1);

    DisplayModule& display = DisplayModule::Of(*engine);
    display.CaptureNextFrame();
    Step();
    const tw::Image& shot = display.LastCapture();
    ASSERT_EQ(shot.width, 1280);
    Keep(shot, "word-ANTELOPE");
    const Rgba8 sky{143, 212, 245, 255};
    auto isSky = [&](Rgba8 p) {
        return std::abs(p.r - sky.r) < 6 && std::abs(p.g - sky.g) < 6 && std::abs(p.b - sky.b) < 6;
    };
    // Every letter's box is well inked; above and below the row is sky.
    for (const auto& letter : word->LetterSprites) {
        const Bounds b = letter->GetBounds();
        const Vector3 lo = camera->WorldToScreenPoint(b.Min());
        const Vector3 hi = camera->WorldToScreenPoint(b.Max());
        int ink = 0, all = 0;
        for (int y = static_cast<int>(lo.y) + 1; y < static_cast<int>(hi.y); y += 2) {
            for (int x = static_cast<int>(lo.x) + 1; x < static_cast<int>(hi.x); x += 2) {
                ++all;
                ink += !isSky(shot.At(x, shot.height - 1 - y));
            }
        }
        EXPECT_GT(ink, all / 3) << letter->GetName();
    }
    for (int x = 0; x < shot.width; x += 16) {
        EXPECT_TRUE(isSky(shot.At(x, 40))) << x;
        EXPECT_TRUE(isSky(shot.At(x, shot.height - 40))) << x;
    }
}

TEST(WordPlaceTest, TheNameStandsBelowTheLetterElseAboveElseAsLowAsItCan) {
    // A view from -5 to 5 (the game's camera on any landscape screen, 844 x 390 too).
    struct Case {
        float letterBottom, letterTop, height, y;
    };
    for (const Case& c : {
             Case{-3.5f, 3.5f, 1.0f, -4.25f},  // 1.5 below: the name goes there
             Case{-4.0f, 3.0f, 1.0f, 4.0f},    // 1 below is too little, 2 above will do
             Case{-4.5f, 4.5f, 1.0f, -4.35f},  // neither: at the bottom, over the letter
         }) {
        EXPECT_FLOAT_EQ(
            WordController::ClearY(c.letterBottom, c.letterTop, -5, 5, c.height, 0.15f), c.y)
            << c.letterBottom << " " << c.letterTop;
    }
}

}  // namespace
}  // namespace tw::test
