// Writing patterns over stepped frames: which parts a pen step starts, in which order and
// direction, the sound requests, the cursor's place and turn, skeleton, clip and bare
// parts, what a completed animation leaves on screen, the pen driving it all through the
// real pointer reporter, and bad designer data.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/BezierCurve.h"
#include "game/DragablePoint.h"
#include "game/PatternPart.h"
#include "game/WritingPattern.h"
#include "platform/assets/AssetStore.h"
#include "platform/clips/AnimationClip.h"
#include "platform/clips/ClipAnimation.h"
#include "platform/core/Log.h"
#include "platform/display/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "support/ScreenTest.h"
#include "support/StrokeFixture.h"

namespace tw::test {
namespace {

// A 40-pixel red square on bone "piece"; the setup pose is the grown piece. "patternin"
// grows it from nothing (0.35 s), "patternout" shrinks it to nothing (0.25 s); the "B"
// variants do the same. The cursor figure has one white square and a looping "animation".
constexpr const char* kPiece = R"({"format": "tracewild-skeleton", "version": 1,
  "bones": [{"name": "root"}, {"name": "piece", "parent": "root"}],
  "slots": [{"name": "piece", "bone": "piece", "attachment": "square",
             "attachments": {"square": {"sprite": "red"}}}],
  "animations": {
    "patternin": {"bones": {"piece": {"scale": [{"time": 0, "x": 0, "y": 0}, {"time": 0.35}]}}},
    "patternout": {"bones": {"piece": {"scale": [{"time": 0}, {"time": 0.25, "x": 0, "y": 0}]}}},
    "patterninB": {"bones": {"piece": {"scale": [{"time": 0, "x": 0, "y": 0}, {"time": 0.35}]}}},
    "patternoutB": {"bones": {"piece": {"scale": [{"time": 0}, {"time": 0.25, "x": 0, "y": 0}]}}}
  }})";
constexpr const char* kOnlyOut = R"({"format": "tracewild-skeleton", "version": 1,
  "bones": [{"name": "root"}],
  "slots": [{"name": "s", "bone": "root", "attachment": "a", "attachments": {"a": {"sprite": "red"}}}],
  "animations": {"patternout": {"duration": 0.25}}})";
constexpr const char* kCursor = R"({"format": "tracewild-skeleton", "version": 1,
  "bones": [{"name": "root"}],
  "slots": [{"name": "s", "bone": "root", "attachment": "a", "attachments": {"a": {"sprite": "white"}}}],
  "animations": {"animation": {"duration": 0.8}}})";
// 0.3 s: the object grows from nothing to full size.
constexpr const char* kGrowClip = R"({"format": "tracewild-clip", "version": 1, "curves": [
  {"property": "localScale.x", "keys": [[0, 0], [0.3, 1]]},
  {"property": "localScale.y", "keys": [[0, 0], [0.3, 1]]}]})";

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};

// Screen 400 x 300 pixels; the camera shows 8 x 6 world units, 50 pixels each, centred on
// the origin, over black.
class WritingPatternTest : public ScreenTest<400, 300> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Entity* cam = Entity::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 3;
        camera->backgroundColor = Color::Black();
        red_ = Sprite::Create(SolidTexture(Color::Red(), 40, 40), Rect(0, 0, 40, 40), {0.5f, 0.5f},
                              100);
        white_ = Sprite::Create(SolidTexture(Color::White(), 20, 20), Rect(0, 0, 20, 20),
                                {0.5f, 0.5f}, 100);
        piece = Figure(kPiece, "Piece");
        onlyOut = Figure(kOnlyOut, "OnlyOut");

        Entity* patternObject = Entity::Create("Pattern");
        pattern = patternObject->AddComponent<WritingPattern>();
        Entity* cursorParent = Entity::Create("CursorParent");
        Entity* cursorObject = Entity::Create("Cursor", cursorParent);
        cursorObject->SetActive(false);
        cursor = cursorObject->AddComponent<SkeletonAnimation>();
        cursor->skeletonData = Figure(kCursor, "Cursor");
        cursor->startingAnimation = "animation";
        cursor->startingLoop = true;
        cursor->sortingOrder = 5;
        cursor->SetAlpha(0);
        cursorObject->SetActive(true);
        pattern->CursorAnimation = cursor;
        pattern->CursorAnimationParent = cursorParent->GetTransform();
    }

    SkeletonData* Figure(const char* text, const char* name) {
        std::string error;
        auto data =
            SkeletonData::Parse(text, std::string(name) + ".skeleton.json", error,
                                [this](const std::string& path, const std::string&, std::string&) {
                                    return path == "red" ? red_ : white_;
                                });
        EXPECT_TRUE(data) << error;
        data->SetName(name);
        return E().Assets().Add(std::move(data));
    }

    // A part under the pattern at `progress`: on `figure`, or playing `clip`, or bare.
    // Its sound requests are noted by name.
    PatternPart* Part(float progress, SkeletonData* figure, const std::string& suffix = "",
                      AnimationClip* clip = nullptr, Vector3 at = {}) {
        Entity* e = Entity::Create("Part" + std::to_string(pattern->PatternParts.size()),
                                   pattern->GetEntity());
        e->SetActive(false);  // fields first, then creation
        e->GetTransform()->SetPosition(at);
        if (figure) e->AddComponent<SkeletonAnimation>()->skeletonData = figure;
        auto* p = e->AddComponent<PatternPart>();
        p->Progress = progress;
        p->AnimationNameSuffix = suffix;
        if (clip) {
            auto* anim = e->AddComponent<ClipAnimation>();
            anim->clip = clip;
            anim->playAutomatically = false;
            p->LogAnimation = anim;
        }
        e->SetActive(true);
        p->OnNeedToSoundAction += [this, p] { sounds.push_back(p->GetName()); };
        pattern->PatternParts.push_back(p);
        return p;
    }
    static std::string Playing(PatternPart* p) { return p->SkeletonAnimation->GetAnimationName(); }
    float PieceScale(PatternPart* p) {
        return p->SkeletonAnimation->GetSkeleton().FindBone("piece")->scaleX;
    }

    Sprite* red_ = nullptr;
    Sprite* white_ = nullptr;
    SkeletonData* piece = nullptr;
    SkeletonData* onlyOut = nullptr;
    WritingPattern* pattern = nullptr;
    SkeletonAnimation* cursor = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(WritingPatternTest, APenStepStartsThePartsInItsRangeBothEndsIncluded) {
    struct Case {
        const char* what;
        float prevT, currentT;
        std::vector<std::string> started;  // in list order
        std::string animation;
    };
    const std::vector<Case> cases = {
        {"0.30 to 0.35", 0.30f, 0.35f, {"Part2", "Part3", "Part4"}, "patternin"},
        {"0 to 0", 0, 0, {}, ""},
        {"0 to 0.001", 0, 0.001f, {"Part0", "Part1"}, "patternin"},
        {"back 0.5 to 0.45 after the whole stroke", 0.5f, 0.45f, {"Part6", "Part7"}, "patternout"},
    };
    const float progress[] = {0, 0.001f, 0.30f, 0.32f, 0.35f, 0.36f, 0.45f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& p : pattern->PatternParts)
            Destroy(p->GetEntity());
        pattern->PatternParts.clear();
        Step();
        for (float at : progress)
            Part(at, piece);
        const bool back = c.prevT > c.currentT;
        if (back) pattern->OnPositionChange(0, 1, {1, 0, 0}, {});
        sounds.clear();
        pattern->OnPositionChange(c.prevT, c.currentT, {1, 0, 0}, {});
        EXPECT_EQ(sounds, c.started);
        for (auto& p : pattern->PatternParts) {
            const bool started =
                std::find(c.started.begin(), c.started.end(), p->GetName()) != c.started.end();
            EXPECT_EQ(Playing(p.Get()), started ? c.animation
                                        : back  ? "patternin"
                                                : "")
                << p->GetName();
            // Only "patternin" changes the alpha: shrinking parts stay at 1.
            EXPECT_EQ(p->SkeletonAnimation->GetAlpha(), back || started ? 1.0f : 0.0f)
                << p->GetName();
        }
        EXPECT_EQ(cursor->GetAlpha(), back || c.currentT == 0 ? 0.0f : 1.0f);
        cursor->SetAlpha(0);
    }
}

TEST_F(WritingPatternTest, EveryStartOrReversalAsksForOneSoundAndNothingElseDoes) {
    PatternPart* onBoundary = Part(0.35f, piece);
    PatternPart* ahead = Part(0.45f, piece);
    pattern->OnPositionChange(0.30f, 0.35f, {}, {});
    Step(0.1);
    const float played =
        onBoundary->SkeletonAnimation->GetAnimationState().GetCurrent(0)->trackTime;
    pattern->OnPositionChange(0.35f, 0.40f, {}, {});  // the boundary again: not a start
    Step(0.1);
    EXPECT_EQ(sounds, std::vector<std::string>{"Part0"});
    EXPECT_GT(onBoundary->SkeletonAnimation->GetAnimationState().GetCurrent(0)->trackTime, played);

    pattern->OnPositionChange(0.40f, 0.30f, {}, {});  // back over it: a reversal
    pattern->OnPositionChange(0.30f, 0.29f, {}, {});
    EXPECT_EQ(sounds, (std::vector<std::string>{"Part0", "Part0"}));
    EXPECT_EQ(Playing(onBoundary), "patternout");
    // Never grown, so a slide back over it is no reversal (a new stroke's pen reset
    // reports the whole stroke as one).
    pattern->OnPositionChange(0.5f, 0.4f, {}, {});
    pattern->OnPositionChange(1, 0, {}, {});
    EXPECT_EQ(Playing(ahead), "");
    EXPECT_EQ(ahead->Direction(), 0);
    EXPECT_EQ(sounds.size(), 2u);
    pattern->OnPositionChange(0.30f, 0.50f, {}, {});
    EXPECT_EQ(sounds, (std::vector<std::string>{"Part0", "Part0", "Part0", "Part1"}));
}

TEST_F(WritingPatternTest, AGrownPieceStaysGrownAndAShrunkOneStaysShrunkOnScreen) {
    PatternPart* part = Part(0.5f, piece);
    // After the part's own completion handler has run, the figure is at its setup pose,
    // whatever the completed animation's last frame was.
    std::vector<float> atCompletion;
    part->SkeletonAnimation->GetAnimationState().Complete.Add(
        [&](int, const std::string&) { atCompletion.push_back(PieceScale(part)); });
    auto centre = [&] { return At(Render(), 200, 150); };
    EXPECT_TRUE(Near(centre(), kBlack));  // invisible before its first "patternin"

    pattern->OnPositionChange(0.4f, 0.6f, {}, {3, 2, 0});  // the cursor off to a corner
    for (int frame = 0; frame < 60; ++frame) {
        const Rgba8 p = centre();
        if (frame >= 24) {  // 0.35 s and on: complete, held grown
            ASSERT_TRUE(Near(p, kRed)) << "frame " << frame;
            ASSERT_FLOAT_EQ(PieceScale(part), 1) << "frame " << frame;
        }
    }
    ASSERT_EQ(atCompletion, std::vector<float>{1});

    pattern->OnPositionChange(0.6f, 0.3f, {}, {});
    for (int frame = 0; frame < 60; ++frame) {
        const Rgba8 p = centre();
        if (frame >= 16) {  // 0.25 s and on: complete, held shrunk, never grown again
            ASSERT_TRUE(Near(p, kBlack)) << "frame " << frame;
            ASSERT_FLOAT_EQ(PieceScale(part), 0) << "frame " << frame;
        }
    }
    EXPECT_EQ(atCompletion, (std::vector<float>{1, 1}));  // reset to the grown setup pose
    EXPECT_EQ(part->SkeletonAnimation->GetAlpha(), 1.0f);
}

TEST_F(WritingPatternTest, SuffixedClipAndBareParts) {
    PatternPart* suffixed = Part(0.1f, piece, "B");
    AnimationClip* grow = nullptr;
    {
        std::string error;
        auto clip = AnimationClip::Parse(kGrowClip, "Grow.clip.json", error);
        ASSERT_TRUE(clip) << error;
        grow = E().Assets().Add(std::move(clip));
    }
    PatternPart* clipped = Part(0.2f, nullptr, "", grow);
    PatternPart* bare = Part(0.3f, nullptr);
    EXPECT_FALSE(clipped->SkeletonAnimation);
    for (PatternPart* p : {clipped, bare})
        EXPECT_EQ(p->GetTransform()->GetLocalScale(), Vector3(0, 0, 1));

    pattern->OnPositionChange(0, 0.5f, {}, {});
    Steps(30);
    EXPECT_EQ(Playing(suffixed), "patterninB");
    EXPECT_FLOAT_EQ(clipped->GetTransform()->GetLocalScale().x, 1);
    EXPECT_EQ(bare->GetTransform()->GetLocalScale(), Vector3(0, 0, 1));

    pattern->OnPositionChange(0.5f, 0, {}, {});
    Steps(30);
    EXPECT_EQ(Playing(suffixed), "patternoutB");
    EXPECT_FLOAT_EQ(clipped->LogAnimation->GetDefaultState()->speed, -1);
    EXPECT_FLOAT_EQ(clipped->GetTransform()->GetLocalScale().x, 0);
    EXPECT_EQ(bare->GetTransform()->GetLocalScale(), Vector3(0, 0, 1));
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"Part0", "Part1", "Part2", "Part0", "Part1", "Part2"}));
}

TEST_F(WritingPatternTest, TheCursorSitsBehindThePenAndTurnsWithTheFrameTime) {
    Step();
    pattern->OnPositionChange(0.2f, 0.3f, {2, 2, 0},
                              {1, 1, 0});  // between frames: last frame's time
    Transform* parent = pattern->CursorAnimationParent.Get();
    EXPECT_EQ(parent->GetPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(cursor->GetAlpha(), 1.0f);
    // atan2(1, 1) x 57.29578 - 180 = -135 degrees; at 60 fps the turn is complete.
    EXPECT_NEAR(Quaternion::Angle(parent->GetRotation(), Quaternion::AngleAxis(-135, {0, 0, 1})), 0,
                0.05f);

    // At 200 fps the factor is 100 / 200: half of the remaining turn.
    parent->SetRotation(Quaternion::Identity());
    Step(1.0 / 200.0);
    WritingPattern::LookAt2D(parent,
                             parent->GetPosition() + Vector3(0, 1, 0));  // target -90 degrees
    EXPECT_NEAR(Quaternion::Angle(parent->GetRotation(), Quaternion::Identity()), 45, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(parent->GetRotation(), Quaternion::AngleAxis(-90, {0, 0, 1})), 45,
                0.05f);

    pattern->OnPositionChange(0.3f, 0.25f, {}, {});
    EXPECT_EQ(cursor->GetAlpha(), 0.0f);
    EXPECT_EQ(parent->GetPosition(), Vector3(1, 1, 0));  // a slide back leaves it where it was
    pattern->SwitchCursorAnimation(false);
    EXPECT_EQ(cursor->GetAlpha(), 1.0f);
}

TEST_F(WritingPatternTest, BadPatternsAndPartsAreLoggedByName) {
    LogCapture log;
    pattern->OnPositionChange(0, 0.5f, {}, {});
    pattern->OnPositionChange(0.5f, 0.6f, {}, {});
    EXPECT_TRUE(log.Contains(
        "WritingPattern 'Pattern': no PatternParts are set; nothing grows along this stroke",
        LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // told once

    PatternPart* noIn = Part(0.7f, onlyOut);
    EXPECT_TRUE(log.Contains(
        "PatternPart 'Part0': its figure 'OnlyOut' has no animation 'patternin'; the part "
        "will appear and vanish without animating",
        LogLevel::Error));
    pattern->OnPositionChange(0.6f, 0.8f, {}, {});
    Steps(3);
    EXPECT_EQ(noIn->SkeletonAnimation->GetAlpha(), 1.0f);  // shown as drawn
    EXPECT_EQ(Playing(noIn), "");
    pattern->OnPositionChange(0.8f, 0.6f, {}, {});
    Steps(3);
    EXPECT_EQ(Playing(noIn), "patternout");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);  // not once per pen step
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// The pen on a diagonal stroke from (-2, -1.5) to (2, 1.5), driven by a finger through the
// pointer reporter, forwards its moves to the pattern as the letter task does.
class PenOnPatternTest : public WritingPatternTest {
protected:
    void SetUp() override {
        WritingPatternTest::SetUp();
        auto* reporter = FullScreenReporter();
        curve = MakeStraightStroke({{-2, -1.5f, 0}, {2, 1.5f, 0}});

        Entity* candidate = Entity::Create("Candidate");
        candidate->AddComponent<PossiblePointOnCurve>();
        pen = Entity::Create("Pen")->AddComponent<DragablePoint>();
        pen->PossiblePointOnCurveTemplate = candidate;
        pen->CountPossiblePositions = 20;
        pen->PossiblePositionsStep = 0.01f;
        pen->Epsilon = 0.3f;
        pen->BackSpeed = 0.5f;
        pen->PointerManipulationReporter = reporter;
        pen->PositionChangeAction = [this](float prevT, float t, Vector3 target, Vector3 prev) {
            pattern->OnPositionChange(prevT, t, target, prev);
        };
        for (int i = 1; i <= 9; ++i)
            Part(i / 10.0f, piece, "", nullptr, curve->GetPointAt(i / 10.0f));
        Step();
        pen->Init(curve);
        pen->IsListenPointers = true;
    }
    // The window point over stroke parameter t (top-left origin).
    static Vector2 WindowAt(float t) {
        return {200 + (4 * t - 2) * 50, 300 - (150 + (3 * t - 1.5f) * 50)};
    }

    BezierCurve* curve = nullptr;
    DragablePoint* pen = nullptr;
};

TEST_F(PenOnPatternTest, ThePatternGrowsUnderTheFingerAndShrinksAsThePenSlidesBack) {
    Input::Post(InputEvent::Touch(InputEventType::TouchDown, 1, WindowAt(0)));
    Step();
    while (pen->T < 0.5f) {
        Input::Post(InputEvent::Touch(InputEventType::TouchMove, 1, WindowAt(pen->T + 0.1f)));
        Step();
    }
    size_t grown = 0;
    for (auto& p : pattern->PatternParts) {
        EXPECT_EQ(p->Direction(), p->Progress <= pen->T ? 1 : 0) << p->GetName();
        grown += p->Progress <= pen->T;
    }
    EXPECT_GE(grown, 5u);
    EXPECT_EQ(sounds.size(), grown);
    // The cursor at the pen's previous place, its tail pointing away from the pen:
    // atan2(3, 4) x 57.29578 - 180 degrees.
    Transform* parent = pattern->CursorAnimationParent.Get();
    EXPECT_LT((parent->GetPosition() - curve->GetPointAt(pen->PrevT)).Magnitude(), 1e-4f);
    const float angle = std::atan2(3.0f, 4.0f) * 57.29578f - 180;
    EXPECT_NEAR(Quaternion::Angle(parent->GetRotation(), Quaternion::AngleAxis(angle, {0, 0, 1})),
                0, 0.05f);
    EXPECT_EQ(cursor->GetAlpha(), 1.0f);

    // At 0.5 per second the pen is back at the start in well under 1.5 s.
    const float held = pen->T;
    Input::Post(InputEvent::Touch(InputEventType::TouchUp, 1, WindowAt(pen->T)));
    Steps(90);
    EXPECT_EQ(pen->T, 0.0f);
    EXPECT_EQ(cursor->GetAlpha(), 0.0f);
    for (auto& p : pattern->PatternParts) {
        EXPECT_EQ(Playing(p.Get()), p->Progress <= held ? "patternout" : "") << p->GetName();
    }
    EXPECT_EQ(sounds.size(), 2 * grown);
}

}  // namespace
}  // namespace tw::test
