// The six name animation styles frame by frame at 64 frames a second: when each letter
// starts, when its sound is asked for, when the run reports done, where the letters end;
// the three-letter name, the muted letter, Stop, and bad style data.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "animation/DispatcherTimer.h"
#include "animation/Storyboard.h"
#include "game/LetterAnimation6.h"
#include "game/LetterAnimationsBase.h"
#include "game/WordFixture.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"

namespace tw::test {
namespace {

class LetterAnimationsTest : public WordFixture {
protected:
    // The letters of `name` in a row, 2 units apart at y 1; all but the first at scale 0,
    // as the word controller leaves them.
    Array<Ref<SpriteRenderer>> MakeLetters(const std::string& name) {
        Texture* sheet = engine->Assets().Load<Texture>("Words/Letters");
        EXPECT_NE(sheet, nullptr);
        Entity* row = Entity::Create("Row " + name);
        Array<Ref<SpriteRenderer>> letters;
        for (size_t i = 0; i < name.size(); ++i) {
            Entity* e = Entity::Create(std::string(1, name[i]), row);
            e->GetTransform()->SetPosition({2.0f * static_cast<float>(i), 1, 0});
            if (i > 0) e->GetTransform()->SetLocalScale({0, 0, 0});
            auto* r = e->AddComponent<SpriteRenderer>();
            r->sprite = dynamic_cast<Sprite*>(sheet->GetSubAsset(std::string(1, name[i])));
            letters.push_back(r);
        }
        return letters;
    }
    LetterAnimationsBase* Style(int n) {
        return engine->Assets().Load<LetterAnimationsBase>("NameAnimations/LetterAnimation" +
                                                           std::to_string(n));
    }

    struct Run {
        std::vector<int64_t> starts;  // per letter 1 .. n - 1, frames after the start
        std::optional<int64_t> finished;
        std::vector<int64_t> sounds;  // frames after the start
        std::vector<std::string> soundNames;
    };
    // Starts `style` on `letters` and steps `frames` frames, watching every letter.
    Run Play(LetterAnimationsBase* style, const Array<Ref<SpriteRenderer>>& letters, int frames,
             Ref<SpriteRenderer> muted = {}, int stopAtFrame = -1) {
        const bool slides = style->GetType().Name() == "LetterAnimation6";
        player->plays.clear();
        style->InitAnimation(letters, muted);
        const int64_t start = Time::FrameCount();
        Run run;
        run.starts.assign(letters.size() - 1, -1);
        style->StartAnimation([&run, start] { run.finished = Since(start); });
        for (int f = 0; f < frames; ++f) {
            if (f == stopAtFrame) style->Stop();
            Step();
            for (size_t i = 1; i < letters.size(); ++i) {
                Transform* t = letters[i]->GetTransform();
                const bool started =
                    slides ? t->GetPosition().x < 15.0f - 1e-4f : t->GetLocalScale().x != 0.0f;
                if (started && run.starts[i - 1] < 0) run.starts[i - 1] = Since(start);
            }
        }
        for (const auto& p : player->plays) {
            run.sounds.push_back(p.frame - start);
            run.soundNames.push_back(p.name);
        }
        return run;
    }
};

// Letter i starts at (i - 1) x 0.35 s: frames 1, 23 (22.4), 45 (44.8), 68 (67.2), 90
// (89.6). The last ends at 1.4 + 0.5 s (frame 122), done one frame later. Sounds: at the
// start, then every 23 fixed steps (0.35 s rounded up to the step), the first of them
// the fixed step of frame 1, right after the timer was begun.
TEST_F(LetterAnimationsTest, EachStyleStartsItsLettersInStepAndReportsDone) {
    const std::vector<int64_t> starts = {1, 23, 45, 68, 90};
    const std::vector<int64_t> sounds = {0, 23, 46, 69, 92};
    const std::map<int, Vector2> pivots = {{1, {0.5f, 0}}, {3, {0.5f, 1}}, {5, {0, 0}}};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("LetterAnimation" + std::to_string(n));
        LetterAnimationsBase* style = Style(n);
        ASSERT_NE(style, nullptr);
        const Array<Ref<SpriteRenderer>> letters = MakeLetters("MONKEY");
        std::vector<Vector3> centres;
        for (const auto& l : letters)
            centres.push_back(l->GetTransform()->GetPosition());
        const Run run = Play(style, letters, 130);
        EXPECT_EQ(run.starts, starts);
        EXPECT_EQ(run.finished, std::optional<int64_t>(123));
        EXPECT_EQ(run.sounds, sounds);
        for (const std::string& name : run.soundNames)
            EXPECT_EQ(name, "Effects/NameApearing/type" + std::to_string(n));

        for (size_t i = 0; i < letters.size(); ++i) {
            const SpriteRenderer* r = letters[i].Get();
            const Transform* t = r->GetTransform();
            const Vector3 c = r->GetBounds().center;
            EXPECT_NEAR(c.x, centres[i].x, 1e-4f) << "letter " << i;
            EXPECT_NEAR(c.y, centres[i].y, 1e-4f) << "letter " << i;
            EXPECT_FLOAT_EQ(t->GetLocalScale().x, 1.0f) << "letter " << i;
            EXPECT_FLOAT_EQ(t->GetLocalScale().y, 1.0f) << "letter " << i;
            EXPECT_NEAR(std::remainder(t->GetLocalEulerAngles().z, 360.0f), 0.0f, 1e-3f);
            if (pivots.count(n)) {
                EXPECT_EQ(r->sprite->GetPivot(), pivots.at(n)) << "letter " << i;
                EXPECT_EQ(r->sprite->GetPixelsPerUnit(), 100.0f);
            } else {
                EXPECT_EQ(r->sprite->GetPivot(), (Vector2{0.5f, 0.5f})) << "letter " << i;
            }
        }
    }
}

TEST_F(LetterAnimationsTest, TiltAndSlideHaveTheirShapes) {
    // Style 4: letter 1 tilts to 15 degrees at 0.25 s and is upright again at 0.5 s.
    {
        const Array<Ref<SpriteRenderer>> letters = MakeLetters("YAK");
        LetterAnimationsBase* tilt = Style(4);
        tilt->InitAnimation(letters, {});
        tilt->StartAnimation({});
        Transform* first = letters[1]->GetTransform();
        Steps(16);
        EXPECT_NEAR(first->GetLocalEulerAngles().z, 15.0f, 1e-3f);
        EXPECT_NEAR(first->GetLocalScale().x, first->GetLocalScale().y, 1e-6f);
        Steps(16);
        EXPECT_NEAR(std::remainder(first->GetLocalEulerAngles().z, 360.0f), 0.0f, 1e-3f);
    }
    // Style 6: every letter waits at x = 15, full size, from the start.
    {
        const Array<Ref<SpriteRenderer>> letters = MakeLetters("ZEBRA");
        LetterAnimationsBase* slide = Style(6);
        slide->InitAnimation(letters, {});
        slide->StartAnimation({});
        for (size_t i = 1; i < letters.size(); ++i) {
            const Transform* t = letters[i]->GetTransform();
            EXPECT_FLOAT_EQ(t->GetPosition().x, 15.0f) << i;
            EXPECT_FLOAT_EQ(t->GetPosition().y, 1.0f) << i;
            EXPECT_EQ(t->GetLocalScale(), (Vector3{1, 1, 1})) << i;
        }
        EXPECT_FLOAT_EQ(letters[0]->GetTransform()->GetPosition().x, 0.0f);
        Steps(40);
        // Letter 1 is home (2 units in); letter 4 has not moved yet.
        EXPECT_FLOAT_EQ(letters[1]->GetTransform()->GetPosition().x, 2.0f);
        EXPECT_FLOAT_EQ(letters[4]->GetTransform()->GetPosition().x, 15.0f);
    }
}

TEST_F(LetterAnimationsTest, AThreeLetterNameEndsAfterAllItsSounds) {
    const Array<Ref<SpriteRenderer>> letters = MakeLetters("CAT");
    const Run run = Play(Style(1), letters, 70);
    EXPECT_EQ(run.starts, (std::vector<int64_t>{1, 23}));
    // 0.35 + 0.5 s: the last tick at frame 55, done at 56.
    EXPECT_EQ(run.finished, std::optional<int64_t>(56));
    EXPECT_EQ(run.sounds, (std::vector<int64_t>{0, 23}));
    // The timer has disabled and removed itself.
    EXPECT_EQ(letters[0]->GetEntity()->GetComponent<DispatcherTimer>(), nullptr);
}

TEST_F(LetterAnimationsTest, TheMutedLetterAppearsSilentlyInTheRhythm) {
    const Array<Ref<SpriteRenderer>> letters = MakeLetters("MONKEY");
    const Run run = Play(Style(2), letters, 130, letters[3]);
    EXPECT_EQ(run.starts, (std::vector<int64_t>{1, 23, 45, 68, 90}));
    EXPECT_EQ(run.sounds, (std::vector<int64_t>{0, 23, 69, 92}));
}

TEST_F(LetterAnimationsTest, StopEndsTheRunWithoutItsFinishButTheSoundsGoOn) {
    const Array<Ref<SpriteRenderer>> letters = MakeLetters("MONKEY");
    LetterAnimationsBase* style = Style(3);
    const Run run = Play(style, letters, 130, {}, 30);
    EXPECT_FALSE(run.finished.has_value());
    EXPECT_EQ(style->AnimatingStoryboard, nullptr);
    EXPECT_EQ(run.starts, (std::vector<int64_t>{1, 23, -1, -1, -1}));
    EXPECT_EQ(letters[3]->GetTransform()->GetLocalScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(run.sounds, (std::vector<int64_t>{0, 23, 46, 69, 92}));
}

TEST_F(LetterAnimationsTest, BadStyleDataIsLoggedAndTheNameStillShows) {
    Random random(3);
    {
        LogCapture log;
        EXPECT_EQ(LetterAnimationsBase::PickOne({}, random), nullptr);
        EXPECT_EQ(LetterAnimationsBase::PickOne({nullptr, nullptr}, random), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    }
    // The draw is uniform over the usable styles, none entries left out.
    std::vector<Ref<LetterAnimationsBase>> styles = {nullptr};
    for (int n = 1; n <= 6; ++n)
        styles.push_back(Style(n));
    std::map<LetterAnimationsBase*, int> drawn;
    for (int i = 0; i < 600; ++i)
        drawn[LetterAnimationsBase::PickOne(styles, random).Get()] += 1;
    EXPECT_EQ(drawn.size(), 6u);
    for (const auto& [style, count] : drawn)
        EXPECT_GT(count, 60) << style->GetName();

    // A slide style without its curve slides linearly.
    LetterAnimation6 bare;
    const Array<Ref<SpriteRenderer>> letters = MakeLetters("CAT");
    LogCapture log;
    bare.InitAnimation(letters, {});
    EXPECT_TRUE(log.ContainsFragment("Animation6Curve has no keys"));
    bool finished = false;
    bare.StartAnimation([&] { finished = true; });
    Steps(16);
    EXPECT_NEAR(letters[1]->GetTransform()->GetPosition().x, 15.0f + (2.0f - 15.0f) * 0.5f, 1e-4f);
    Steps(40);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(letters[2]->GetTransform()->GetPosition().x, 4.0f);

    // Starting without a preparation shows the letters at once and still finishes.
    LetterAnimation6 unprepared;
    unprepared.LetterSprites = MakeLetters("YAK");
    finished = false;
    unprepared.StartAnimation([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(unprepared.LetterSprites[2]->GetTransform()->GetLocalScale(), (Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace tw::test
