// The canvas progress bar with the game's star and segment templates (UI/Progress/...)
// on a 1280 x 800 screen: stars marked for 0, 1, N - 1 and N steps, the zoom and sound
// only for stars newly reached, the segments' coloured parts, the layout, and a bar of
// no steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/DemoSceneTest.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/clips/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Template.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressSegment.h"
#include "ui/ProgressStar.h"

namespace tw::test {
namespace {

class ProgressBarTest : public DemoSceneTest {
protected:
    void SetUp() override {
        DemoSceneTest::SetUp();
        Entity* canvas = Entity::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        Entity* container = Entity::Create("Container", canvas, true);
        bar_ = canvas->AddComponent<ProgressBar>();
        bar_->Container = container->GetRectTransform();
        bar_->ProgressItemTemplate = Load("UI/Progress/Star");
        bar_->ProgressSegmentTemplate = Load("UI/Progress/Segment");
        bar_->ItemsCount = 4;
    }
    Entity* Load(const std::string& path) {
        const Template* t = E().Assets().Load<Template>(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->GetRoot() : nullptr;
    }
    ProgressStar* Star(size_t i) { return static_cast<ProgressStar*>(bar_->Stars()[i].Get()); }
    ProgressSegment* Segment(size_t i) {
        return static_cast<ProgressSegment*>(bar_->Segments()[i].Get());
    }
    // Stars marked, and stars whose sound and zoom run, as "01.." strings.
    std::string Marked() {
        std::string s;
        for (size_t i = 0; i < bar_->Stars().size(); ++i)
            s += Star(i)->IsFilled() ? '1' : '.';
        return s;
    }
    std::string Sounding() {
        std::string s;
        for (size_t i = 0; i < bar_->Stars().size(); ++i) {
            const bool playing = Star(i)->GetComponent<AudioSource>()->IsPlaying();
            const bool zoom = Star(i)->GetComponent<Animator>()->IsInState("ZoomInOutAnimation");
            if (playing) {
                EXPECT_TRUE(zoom) << "star " << i;
            }
            s += playing ? '1' : '.';
        }
        return s;
    }
    // Lets running fills end and sounds fade.
    void Settle() { Steps(150); }

    ProgressBar* bar_ = nullptr;
};

TEST_F(ProgressBarTest, StarsForZeroOneNMinusOneAndNStepsWithSoundOnlyForNewOnes) {
    bar_->DrawProgressItems();
    ASSERT_EQ(bar_->Stars().size(), 5u);
    ASSERT_EQ(bar_->Segments().size(), 4u);
    EXPECT_EQ(Marked(), "1....");  // the first star is never empty

    struct Case {
        int steps;
        const char* marked;
        const char* sounding;
    };
    for (const Case& c : {Case{0, "1....", "....."}, Case{1, "11...", ".1..."},
                          Case{3, "1111.", "..11."}, Case{4, "11111", "....1"}}) {
        SCOPED_TRACE(c.steps);
        bar_->FillProgress(c.steps, true);
        Steps(20);  // the segments grow for 0.5 s; nothing sounds before
        EXPECT_EQ(Sounding(), ".....");
        Steps(12);
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(Sounding(), c.sounding);
        Settle();
    }
    bar_->FillProgress(4, true);  // the same again: nothing moves, nothing sounds
    Steps(32);
    EXPECT_EQ(Sounding(), ".....");
    EXPECT_EQ(Marked(), "11111");

    bar_->FillProgress(0, true);  // back to the start
    Settle();
    EXPECT_EQ(Marked(), "1....");
    EXPECT_EQ(Sounding(), ".....");
    EXPECT_FLOAT_EQ(Segment(0)->MarkedWidth(), 0);
}

TEST_F(ProgressBarTest, WithoutAnimationTheNewStarsAreMarkedSilentlyOnTheNextFrame) {
    bar_->DrawProgressItems();
    bar_->FillProgress(0.5f, false);
    Step();
    Step();
    EXPECT_EQ(Marked(), "111..");
    EXPECT_EQ(Sounding(), ".....");
    // N = 4 at 0.5: segments 0 and 1 full, 2 and 3 empty.
    const float full = Segment(0)->UnmarkedWidth();
    EXPECT_GT(full, 0);
    EXPECT_FLOAT_EQ(Segment(0)->MarkedWidth(), full);
    EXPECT_FLOAT_EQ(Segment(1)->MarkedWidth(), full);
    EXPECT_FLOAT_EQ(Segment(2)->MarkedWidth(), 0);
    EXPECT_FLOAT_EQ(Segment(3)->MarkedWidth(), 0);
}

TEST_F(ProgressBarTest, StarsAndSegmentsAreLaidOutAroundTheContainersCentre) {
    // Two steps with 100-unit stars: stars at -140, 0, 140; segments at -70 and 70, 64 wide.
    bar_->ProgressItemTemplate->GetRectTransform()->SetSizeDelta({100, 100});
    bar_->ItemsCount = 2;
    bar_->DrawProgressItems();
    std::vector<float> stars, segments;
    for (const auto& s : bar_->Stars())
        stars.push_back(s->GetTransform()->GetLocalPosition().x);
    for (const auto& s : bar_->Segments())
        segments.push_back(s->GetTransform()->GetLocalPosition().x);
    EXPECT_EQ(stars, (std::vector<float>{-140, 0, 140}));
    EXPECT_EQ(segments, (std::vector<float>{-70, 70}));
    EXPECT_FLOAT_EQ(Segment(0)->UnmarkedWidth(), 64);
    EXPECT_FLOAT_EQ(Star(0)->GetTransform()->GetLocalPosition().y, -50);  // top of screen
    EXPECT_FLOAT_EQ(bar_->Container->GetAnchorMin().y, 0.98f);
}

TEST_F(ProgressBarTest, ABarOfNoStepsIsLoggedAndStaysEmpty) {
    bar_->FillProgress(0.5f, true);  // before any build: ignored
    Step();
    bar_->ItemsCount = 0;
    LogCapture log;
    bar_->DrawProgressItems();
    EXPECT_TRUE(log.Contains("ProgressBar: incorrect ItemsCount", LogLevel::Error));
    EXPECT_TRUE(bar_->Stars().empty());
    EXPECT_EQ(bar_->Container->GetEntity()->ChildCount(), 0u);
    bar_->FillProgress(1, true);  // ignored, nothing thrown
    Step();
}

}  // namespace
}  // namespace tw::test
